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
  // Stretches what was drawn into the buffer onto `full` (linear filtering) with one textured
  // triangle, which software GL draws about twice as fast as its own blit; nothing when the
  // last prepare() returned `full` itself.
  void resolve(const RenderTarget& full);

 private:
  void release();

  RenderTarget target_;
  unsigned color_ = 0, depth_ = 0;  // a texture and a render buffer
  unsigned program_ = 0, vao_ = 0;  // the stretch: one full-picture triangle
  bool programFailed_ = false;
  bool inUse_ = false;
  GlLifetime life_;
};

}  // namespace dl
