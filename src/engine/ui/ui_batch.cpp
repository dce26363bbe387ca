#include "engine/ui/ui_batch.h"

#include <algorithm>

namespace dl {
namespace {

uint8_t channel(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

void UiBatch::clear() {
  vertices_.clear();
  runs_.clear();
}

PackedColor UiBatch::pack(const Color& color) {
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

void UiBatch::addQuad(const TexturePtr& texture, const std::array<Vec2, 4>& corners, Vec2 uvMin,
                      Vec2 uvMax, PackedColor c) {
  uint32_t index = static_cast<uint32_t>(quadCount());
  // Written field by field: building each vertex as a temporary and copying it in made the
  // compiler stitch it together on the stack, a store-forwarding stall per vertex.
  vertices_.resize(vertices_.size() + 4);
  UiVertex* v = &vertices_[static_cast<size_t>(index) * 4];
  const Vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = corners[i];
    v[i].uv = uvs[i];
    v[i].color = c;
  }
  if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, index, 0});
  ++runs_.back().quadCount;
}

}  // namespace dl
