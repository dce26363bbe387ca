#pragma once
// The sky: a vertical gradient drawn behind everything, from the horizon colour up to the top
// colour, darkening toward the ground colour below the horizon.
#include "engine/render/detail/frame_view.h"
#include "engine/render/gl_context.h"

namespace dl {

struct SkyColors {
  Vec3 top{0.3f, 0.5f, 0.9f};
  Vec3 horizon{0.7f, 0.8f, 0.9f};
  Vec3 ground{0.3f, 0.3f, 0.3f};
  Vec4 fog{0};  // rgb, a > 0: the horizon band melts into the fog colour
};

class SkyPass {
 public:
  SkyPass();
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  bool ready() const { return program_ != 0; }
  // Fills every pixel still at the far plane (call after opaque geometry).
  void draw(const FrameView& view, const SkyColors& colors);

 private:
  unsigned program_ = 0, vao_ = 0;
  int uInverse_ = -1, uTop_ = -1, uHorizon_ = -1, uGround_ = -1, uFog_ = -1;
  GlLifetime life_;
};

}  // namespace dl
