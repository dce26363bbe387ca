#pragma once
// Lights. One directional light (the sun) casts shadows in the high quality preset; point
// lights (brake lights, police lights) light what is near them.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace dl {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;   // m, point lights
  bool shadows = false;  // directional only
};

}  // namespace dl
