/*
 * Averages each 2x2 block of an RGBA picture, channel by channel, into one pixel of the next
 * smaller level.
 */
#include "engine/render/texture_mips.h"

#include <algorithm>

namespace dl {

MipLevel halveRgba(const uint8_t* rgba, int width, int height) {
  MipLevel out;
  out.width = std::max(1, width / 2);
  out.height = std::max(1, height / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  auto at = [&](int x, int y, int c) {
    // The clamp acts when a side is 1, where 2 * x + 1 would leave the picture; a width of 5 gives
    // 2 pixels from columns 0 to 3.
    x = std::min(x, width - 1);
    y = std::min(y, height - 1);
    return static_cast<unsigned>(rgba[(static_cast<size_t>(y) * width + x) * 4 + c]);
  };
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 4; ++c) {
        const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                             at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
        out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
            static_cast<uint8_t>((sum + 2) / 4);  // rounded
      }
  return out;
}

}  // namespace dl
