/*
 * Converts between float colours and packed rows of four bytes: writes outside the picture are
 * dropped, reads outside take the nearest border pixel. Neither setPixel() nor fill() moves the
 * version; markChanged() alone does.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace dl {
namespace {

// Values out of range saturate and the rest round to the nearest byte: 0.5 gives 127.5, stored as
// 128.
uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Sizes below 1 become 1, so pixel() has a valid range to clamp into.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 255) {}

void Texture::setPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
}

Color Texture::pixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::fill(const Color& c) {
  const uint8_t rgba[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4)
    std::copy(rgba, rgba + 4, &pixels_[i]);
}

}  // namespace dl
