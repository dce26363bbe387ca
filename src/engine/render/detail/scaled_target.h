#pragma once
// An off-screen colour and depth buffer at a share of the picture's size: the 3D world is drawn
// into it and then stretched onto the picture, so a software rasteriser shades fewer pixels.
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"

namespace dl {

class ScaledTarget {
 public:
  ScaledTarget() = default;
  ~ScaledTarget();
  ScaledTarget(const ScaledTarget&) = delete;
  ScaledTarget& operator=(const ScaledTarget&) = delete;

  // The target to draw the world into for a picture `full` at `scale` (0..1]: `full` itself at
  // 1, else this buffer, (re)made at the scaled size when that changes.
  RenderTarget prepare(const RenderTarget& full, float scale);
  // Stretches what was drawn into the buffer onto `full` (linear filtering); nothing when the
  // last prepare() returned `full` itself.
  void resolve(const RenderTarget& full);

 private:
  void release();

  RenderTarget target_;
  unsigned color_ = 0, depth_ = 0;
  bool inUse_ = false;
  GlLifetime life_;
};

}  // namespace dl
