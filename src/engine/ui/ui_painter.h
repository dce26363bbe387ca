#pragma once
// Draws a UiBatch with OpenGL: one draw call per run, textures uploaded when first seen and
// again when their version changes. Used with the GL context current; GL stays in the .cpp.
// Its GL objects follow the renderer's context lifetime (gl_context.h): after a context loss
// they are dropped without GL calls and made again on the next draw.
#include <memory>

namespace dl {

class UiBatch;

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  void draw(const UiBatch& batch, int widthPx, int heightPx);
  void release();  // deletes the GL objects while their context lives
  int drawCallsLastFrame() const;

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
};

}  // namespace dl
