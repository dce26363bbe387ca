#pragma once
// A camera on an object. The active camera with the highest depth draws the world.
#include <cstdint>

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

  Camera();

  // The camera that draws now (highest depth among live cameras), or null. It looks only at the
  // engine's live cameras, so it is cheap enough to ask every frame.
  static Camera* main(Engine& engine);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  uint64_t made_;  // creation order: of two cameras of one depth, the one made first draws
};

}  // namespace dl
