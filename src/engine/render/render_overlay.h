#pragma once
// Something drawn over the finished 3D picture (the UI canvas, a test-ad overlay). The renderer
// calls every registered overlay after the 3D pass, in registration order, with depth test off,
// alpha blending on (premultiplied-free: src alpha, one minus src alpha) and the viewport set to
// the whole target. The GL context is current during the call.
namespace dl {

class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void drawOverlay(int widthPx, int heightPx) = 0;
};

}  // namespace dl
