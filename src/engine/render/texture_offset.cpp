#include "engine/render/texture_offset.h"

#include <cmath>

#include "engine/render/mesh.h"

namespace dl {
namespace {

float wrapUnit(double v) {
  if (!std::isfinite(v)) return 0.0f;
  // Just below a whole number the fraction can round up to exactly 1 (as a double or once made
  // a float); 1 and 0 look the same.
  float w = static_cast<float>(v - std::floor(v));
  return w >= 1.0f ? 0.0f : w;
}

}  // namespace

Vec2 wrapTextureOffset(double x, double y) {
  return {wrapUnit(x), wrapUnit(y)};
}

void setMainTextureOffset(MeshRenderer& renderer, double x, double y) {
  renderer.ownMaterial().textureOffset = wrapTextureOffset(x, y);
}

}  // namespace dl
