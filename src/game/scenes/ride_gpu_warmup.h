#pragma once
// The GPU half of the ride's warm-up, on the menu: once the background threads have made the
// track looks' textures, hands them to the renderer one per frame, so the first ride of the run
// draws its first frame without uploading them. A frame does at most one upload (a few
// milliseconds on a software renderer) and never waits for a texture still being made: it tries
// again next frame. Without a renderer (headless) it does nothing.
#include <cstddef>

#include "engine/core/component.h"

namespace game {

class RideGpuWarmup : public dl::Component {
 public:
  // Every look's texture is on the GPU.
  bool finished() const { return finished_; }
  int uploaded() const { return uploaded_; }

 protected:
  void frameStep() override;

 private:
  static constexpr int kFramesBeforeStart = 2;
  int frames_ = 0;
  size_t next_ = 0;
  int uploaded_ = 0;
  bool finished_ = false;
};

// Adds the warm-up to the scene (on an object of its own).
void addRideGpuWarmup(dl::Engine& engine);

}  // namespace game
