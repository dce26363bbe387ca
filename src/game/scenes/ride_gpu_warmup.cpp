#include "game/scenes/ride_gpu_warmup.h"

#include <string_view>
#include <vector>

#include "engine/core/engine_services.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/level/track_look.h"

namespace game {

void RideGpuWarmup::frameStep() {
  // The menu's first frames show it as fast as they can; the warm-up waits for them.
  if (finished_ || ++frames_ <= kFramesBeforeStart) return;
  dl::Renderer* renderer = findSystem<dl::Renderer>();
  if (!renderer) {
    finished_ = true;
    return;
  }
  static const std::vector<std::string_view> looks = track_look::texturedLooks();
  // Looks already on the GPU cost nothing; the first one that needs an upload ends the frame's
  // share.
  while (next_ < looks.size()) {
    dl::TexturePtr texture = track_look::textureIfMade(looks[next_]);
    if (!texture) return;  // still being made: next frame
    ++next_;
    if (renderer->prepareTexture(texture)) {
      ++uploaded_;
      return;
    }
  }
  finished_ = true;
}

void addRideGpuWarmup(dl::Engine& engine) {
  createObject(engine, "RideWarmup").addComponent<RideGpuWarmup>();
}

}  // namespace game
