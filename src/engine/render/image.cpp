/*
 * Reads single pixels of a PixelImage and moves whole pictures to and from PNG files through stb,
 * whose function bodies are compiled into this source and must not be defined in a second one.
 */
#include "engine/render/image.h"

#include <algorithm>

#include "engine/core/log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace dl {

Color PixelImage::pixel(int x, int y) const {
  if (empty()) return Color::clear();
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  // For width 4, pixel (2, 1) starts at byte (4 + 2) × 4 = 24.
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool writePng(const std::string& path, const PixelImage& image) {
  // stb reads height rows of width × 4 bytes unchecked, so a short buffer is refused first.
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    logError("cannot write an empty picture to " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    logError("could not write picture " + path);
    return false;
  }
  return true;
}

std::optional<PixelImage> readPng(const std::string& path) {
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds.
  stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) return std::nullopt;
  PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace dl
