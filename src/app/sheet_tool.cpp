// Documentation tool: lays pictures out as one contact sheet, left to right and top to bottom,
// each shrunk to the same width. dirtline-sheet COLUMNS WIDTH OUT.png IN.png [IN.png ...]
// (pictures that cannot be read are left out, so a ride that ended early still makes a sheet).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// The mean of the source pixels under each pixel of the smaller picture.
Picture shrink(const unsigned char* src, int w, int h, int width) {
  Picture out;
  out.width = width;
  out.height = std::max(1, h * width / w);
  out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const int x0 = x * w / out.width, x1 = std::max(x0 + 1, (x + 1) * w / out.width);
      const int y0 = y * h / out.height, y1 = std::max(y0 + 1, (y + 1) * h / out.height);
      unsigned sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 3; ++c)
            sum[c] += src[(static_cast<size_t>(sy) * w + sx) * 3 + c];
      const unsigned n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
      for (int c = 0; c < 3; ++c)
        out.rgb[(static_cast<size_t>(y) * out.width + x) * 3 + c] =
            static_cast<unsigned char>(sum[c] / n);
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: dirtline-sheet COLUMNS WIDTH OUT.png IN.png [IN.png ...]\n");
    return 2;
  }
  const int columns = std::atoi(argv[1]), width = std::atoi(argv[2]);
  if (columns < 1 || width < 16) {
    std::fprintf(stderr, "dirtline-sheet: COLUMNS from 1, WIDTH from 16\n");
    return 2;
  }
  std::vector<Picture> pictures;
  for (int i = 4; i < argc; ++i) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(argv[i], &w, &h, &channels, 3);
    if (!data) continue;
    pictures.push_back(shrink(data, w, h, width));
    stbi_image_free(data);
  }
  if (pictures.empty()) {
    std::fprintf(stderr, "dirtline-sheet: no picture could be read\n");
    return 1;
  }
  constexpr int kGap = 4;
  const int cellH = pictures[0].height;
  const int cols = std::min(columns, static_cast<int>(pictures.size()));
  const int rows = (static_cast<int>(pictures.size()) + cols - 1) / cols;
  const int sheetW = cols * width + (cols + 1) * kGap, sheetH = rows * cellH + (rows + 1) * kGap;
  std::vector<unsigned char> sheet(static_cast<size_t>(sheetW) * sheetH * 3, 24);
  for (size_t k = 0; k < pictures.size(); ++k) {
    const Picture& p = pictures[k];
    const int ox = kGap + static_cast<int>(k % cols) * (width + kGap);
    const int oy = kGap + static_cast<int>(k / cols) * (cellH + kGap);
    for (int y = 0; y < std::min(p.height, cellH); ++y)
      std::copy_n(&p.rgb[static_cast<size_t>(y) * p.width * 3], p.width * 3,
                  &sheet[(static_cast<size_t>(oy + y) * sheetW + ox) * 3]);
  }
  if (!stbi_write_png(argv[3], sheetW, sheetH, 3, sheet.data(), sheetW * 3)) {
    std::fprintf(stderr, "dirtline-sheet: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
