#pragma once
// Mipmap levels made on the CPU: each level is the one above halved, every pixel the mean of the
// 2x2 block it covers (the edge pixel repeated where a size is odd). Handing the driver all
// levels spares it building them itself, which on a software renderer means drawing each level
// with a shader it compiles first (a first upload took 150 ms that way, later ones 3 to 16 ms).
#include <cstdint>
#include <vector>

namespace dl {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

// The level below `rgba` (width x height, 4 bytes a pixel): max(1, size / 2) each way.
MipLevel halveRgba(const uint8_t* rgba, int width, int height);

}  // namespace dl
