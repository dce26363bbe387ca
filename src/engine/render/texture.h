#pragma once
// An RGBA8 picture in memory. The renderer uploads it on first use and again after a change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace dl {

class Texture {
 public:
  Texture(std::string name, int width, int height);
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<uint8_t>& pixels() { return pixels_; }  // width * height * 4, rows top to bottom
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void setPixel(int x, int y, const Color& c);
  Color pixel(int x, int y) const;
  void fill(const Color& c);
  // Bump after editing pixels() so the renderer uploads again.
  void markChanged() { ++version_; }
  uint64_t version() const { return version_; }
  bool repeat = true;  // wrap mode: repeat or clamp
  bool smooth = true;  // linear filtering with mipmaps, or nearest

 private:
  std::string name_;
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace dl
