#pragma once
// A marker drawn only in an editor view: a half-unit ray along the node's forward axis and a
// cube of edge GSize, drawn scaled by GSize again, both in GColor. The game has no editor view,
// so at run time it does nothing; the bike builder uses it to mark points of interest.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace game {

class GizmoObject : public dl::Component {
 public:
  dl::Color GColor = dl::Color::white();
  float GSize = 1.0f;  // m
};

}  // namespace game
