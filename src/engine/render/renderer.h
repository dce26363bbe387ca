#pragma once
// Draws the world each frame from the main camera (Camera::main), then the overlays (the UI).
//
// The app makes one only when a GL 3.3 context exists (a window, or an OffscreenContext for
// pictures and tests) and that context is current: `systemOf<Renderer>(engine)`. Headless runs
// make none and draw nothing. The context must outlive the renderer, or announce its end with
// glContextLost() (gl_context.h); both context classes of the engine do.
//
// A frame, in the render hook: the sun's shadow map (in a preset with shadows, if the sun casts
// them), opaque meshes (identical meshes in one instanced call), the sky gradient, transparent
// meshes back to front, particles, then every overlay with depth test off and blending on.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/render/image.h"
#include "engine/render/render_overlay.h"
#include "engine/render/texture.h"

namespace dl {

class Engine;

// Where frames go: a framebuffer object (0: the window's own) of this size in pixels.
struct RenderTarget {
  int width = 0, height = 0;
  unsigned framebuffer = 0;
};

// What the last frame did, for tests and the benchmark.
struct RenderStats {
  int drawCalls = 0;
  int meshesDrawn = 0;  // mesh renderers that passed culling
  int triangles = 0;
  int pointLights = 0;
  int particles = 0;
  bool shadows = false;
  int meshUploads = 0;  // since the renderer started
  int textureUploads = 0;
};

class Renderer : public EngineSystem {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  void setTarget(const RenderTarget& target);
  const RenderTarget& target() const;
  // The size of the picture in pixels (the window's drawable size).
  glm::ivec2 drawSize() const { return {target().width, target().height}; }

  // Overlays draw after the 3D pass, in the order they were added; the renderer does not own
  // them. Remove one before it is destroyed.
  void addOverlay(RenderOverlay* overlay);
  void removeOverlay(RenderOverlay* overlay);

  // Uploads `texture` now unless it is on the GPU already, so the scene that uses it next draws
  // its first frame without the wait. True when it uploaded.
  bool prepareTexture(const TexturePtr& texture);

  // The target's pixels as the last frame left them (rows top to bottom). Waits for the GPU.
  PixelImage readPixels() const;
  const RenderStats& stats() const;
  // False when a shader failed to build (the log says why); nothing is drawn then.
  bool ready() const;
  // The GL driver's renderer string ("llvmpipe (LLVM ...)", a GPU's name).
  std::string glRendererName() const;

  void render() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
