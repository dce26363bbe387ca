#pragma once
// An RGBA8 picture read back from the renderer (rows top to bottom), and saving it as PNG.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace dl {

// (Named apart from the UI's Image component: two classes of one name in one namespace would
// silently break the program.)
struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0; }
  Color pixel(int x, int y) const;  // clamped to the picture
};

// Writes the picture as a PNG file; false (and a log line) when the file cannot be written.
bool writePng(const std::string& path, const PixelImage& image);
// Reads a PNG file as RGBA8; empty when the file is missing or not a PNG it can decode.
std::optional<PixelImage> readPng(const std::string& path);

}  // namespace dl
