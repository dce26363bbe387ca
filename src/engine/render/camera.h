#pragma once
// A camera on an object. The active camera with the highest depth draws the world.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace dl {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;                       // degrees, vertical
  float nearClipPlane = 0.3f;                      // m
  float farClipPlane = 1000.0f;                    // m
  float depth = 0.0f;                              // the highest active camera draws
  Color backgroundColor{0.45f, 0.6f, 0.8f, 1.0f};  // behind the sky when there is none

  // The camera that draws now (highest depth among live cameras), or null.
  static Camera* main(Engine& engine);
};

}  // namespace dl
