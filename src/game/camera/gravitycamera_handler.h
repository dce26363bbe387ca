#pragma once
// Holds the camera rig of one gravity-zone trigger volume; the bike's trigger handler switches
// it on when the bike enters the volume.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

class GravitycameraHandler : public dl::Component {
 public:
  dl::Ref<dl::GameObject> gravitycamera;
};

}  // namespace game
