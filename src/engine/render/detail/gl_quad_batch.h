#pragma once
// Textured, tinted quads in pixel coordinates (origin top-left, y down), for overlays such as
// the UI. Consecutive quads with the same texture and clip go out in one draw call. Use between
// begin() and end(), inside RenderOverlay::drawOverlay, with the GL context current.
//
// Texture coordinates follow the meshes' convention: (0, 0) is the bottom-left of the picture,
// (1, 1) its top-right; drawRect maps the picture upright by default.
#include <array>
#include <memory>
#include <optional>

#include "engine/math/vec.h"
#include "engine/render/texture.h"

namespace dl {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;  // top-left origin
};

class GlQuadBatch {
 public:
  GlQuadBatch();
  ~GlQuadBatch();
  GlQuadBatch(const GlQuadBatch&) = delete;
  bool ready() const;

  void begin(int widthPx, int heightPx);
  // Corners in order top-left, top-right, bottom-right, bottom-left, each with its uv. A null
  // texture draws plain colour.
  void drawQuad(const TexturePtr& texture, const std::array<Vec2, 4>& corners,
                const std::array<Vec2, 4>& uvs, const Color& color);
  // An upright rectangle from `min` (top-left) to `max` (bottom-right); uvMin is the uv at its
  // bottom-left corner and uvMax at its top-right.
  void drawRect(const TexturePtr& texture, const Vec2& min, const Vec2& max, const Color& color,
                const Vec2& uvMin = {0, 0}, const Vec2& uvMax = {1, 1});
  // Quads after this are cut to `clip` (pixels, top-left origin); nullopt draws everywhere.
  void setClip(const std::optional<PixelRect>& clip);
  void end();

  int drawCalls() const;  // since begin()

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
