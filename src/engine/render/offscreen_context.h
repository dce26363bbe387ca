#pragma once
// A GL 3.3 core context with no window and no display server (EGL on Mesa's surfaceless
// platform, else an EGL device), drawing into its own framebuffer of a fixed size. Used for
// screenshots of headless runs, render tests and the benchmark; software GL (llvmpipe) works.
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace dl {

class OffscreenContext {
 public:
  // Null (and `error` says why) when no GL 3.3 context can be made.
  static std::unique_ptr<OffscreenContext> create(int width, int height,
                                                  std::string* error = nullptr);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;

  // Makes this context current on the calling thread (create() already does).
  void makeCurrent();
  // The framebuffer to give Renderer::setTarget.
  RenderTarget target() const;
  int width() const;
  int height() const;
  std::string rendererName() const;  // GL_RENDERER, e.g. "llvmpipe (...)"
  // Waits until every command sent so far has finished (for timing GPU work).
  void finish();

 private:
  struct Impl;
  explicit OffscreenContext(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
