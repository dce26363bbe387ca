#pragma once
// The UI of one frame as textured quads in drawing order, grouped into runs that share a
// texture: each run is one draw call. Built on the CPU (headless too); only drawing needs GL.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/texture.h"

namespace dl {

using PackedColor = std::array<uint8_t, 4>;  // RGBA, 0..255

struct UiVertex {
  Vec2 position;  // window pixels, y down
  Vec2 uv;
  PackedColor color;
};

struct UiDrawRun {
  TexturePtr texture;
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};

class UiBatch {
 public:
  void clear();
  static PackedColor pack(const Color& color);
  // Corners clockwise on the screen from the top-left; uvMin at the top-left.
  void addQuad(const TexturePtr& texture, const std::array<Vec2, 4>& corners, Vec2 uvMin,
               Vec2 uvMax, PackedColor color);

  const std::vector<UiVertex>& vertices() const { return vertices_; }  // four per quad
  const std::vector<UiDrawRun>& runs() const { return runs_; }
  size_t quadCount() const { return vertices_.size() / 4; }
  bool empty() const { return vertices_.empty(); }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<UiDrawRun> runs_;
};

}  // namespace dl
