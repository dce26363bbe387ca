#include "engine/render/camera.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/engine_system.h"

namespace dl {
namespace {

// The engine's live cameras, in the order they were made.
class LiveCameras : public EngineSystem {
 public:
  explicit LiveCameras(Engine&) {}
  std::vector<Camera*> cameras;
};

std::atomic<uint64_t> madeSoFar{0};

}  // namespace

Camera::Camera() : made_(madeSoFar++) {}

void Camera::onEnable() {
  std::vector<Camera*>& live = system<LiveCameras>().cameras;
  auto at = std::find_if(live.begin(), live.end(), [&](Camera* c) { return c->made_ > made_; });
  live.insert(at, this);
}

void Camera::onDisable() {
  std::vector<Camera*>& live = system<LiveCameras>().cameras;
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Camera* Camera::main(Engine& engine) {
  // Ties go to the camera created first, so adding an equal camera never steals the view.
  Camera* best = nullptr;
  for (Camera* c : systemOf<LiveCameras>(engine).cameras)
    if (!best || c->depth > best->depth) best = c;
  return best;
}

}  // namespace dl
