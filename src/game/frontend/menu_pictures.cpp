#include "game/frontend/menu_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/ui/font_face.h"
#include "engine/ui/text_shaping.h"
#include "game/frontend/picture_shapes.h"

namespace game {
namespace {

using dl::Color;
using dl::Vec2;
using shapes::cover;
using shapes::over;
using shapes::roundedBox;
using shapes::segment;

// The word's coverage, upright, one value per pixel of a w×h picture, the word filling the
// picture's width less `margin` at each side with its baseline at `baseline`.
std::vector<float> wordCoverage(const std::string& word, int w, int h, float baseline,
                                float capHeight, float margin) {
  std::vector<float> out(static_cast<size_t>(w) * h, 0.0f);
  const dl::FontFace* face = dl::FontSet::standard()->face(true, true);
  if (!face) return out;
  // Size the em from the capital's height, then narrow it if the word would be too wide.
  float em = capHeight / 0.7f;
  dl::ShapedText shaped;
  dl::shapeText(*face, word, em, shaped);
  float width = shaped.size.x;
  if (width > w - 2 * margin) {
    em *= (w - 2 * margin) / width;
    dl::shapeText(*face, word, em, shaped);
    width = shaped.size.x;
  }
  float scale = face->emScale(em);
  float left = 0.5f * (w - width);
  for (const dl::ShapedGlyph& g : shaped.glyphs) {
    dl::GlyphRaster r = face->rasterize(g.glyph, scale);
    int ox = static_cast<int>(std::lround(left + g.x)) + r.left;
    int oy = static_cast<int>(std::lround(baseline)) + r.top;
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        int px = ox + x, py = oy + y;
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        float& slot = out[static_cast<size_t>(py) * w + px];
        slot = std::max(slot, r.coverage[static_cast<size_t>(y) * r.width + x] / 255.0f);
      }
  }
  return out;
}

// The coverage at (x, y), linear across x, 0 outside.
float sampleRow(const std::vector<float>& c, int w, int h, float x, int y) {
  if (y < 0 || y >= h) return 0.0f;
  int x0 = static_cast<int>(std::floor(x));
  float t = x - static_cast<float>(x0);
  auto at = [&](int xi) { return xi < 0 || xi >= w ? 0.0f : c[static_cast<size_t>(y) * w + xi]; };
  return at(x0) * (1 - t) + at(x0 + 1) * t;
}

dl::TexturePtr makeLogo() {
  const int w = 1024, h = 384;
  const float baseline = 360, capHeight = 200, slant = 0.22f;
  std::vector<float> word = wordCoverage("DIRTLINE", w, h, baseline, capHeight, 70);
  auto tex = std::make_shared<dl::Texture>("logo", w, h);
  // Slanted forward: each row moves right by its height over the baseline.
  auto slanted = [&](float x, int y) {
    return sampleRow(word, w, h, x + slant * (static_cast<float>(y) - baseline) + 40, y);
  };
  // Eight directions at the outline's radius approximate a round pen along the letters.
  const float pen = 7;
  std::array<Vec2, 8> ring;
  for (int i = 0; i < 8; ++i)
    ring[static_cast<size_t>(i)] = {pen * std::cos(i * 0.785398f), pen * std::sin(i * 0.785398f)};
  // The bike over the word's end, nose up as if leaving a ramp, 1.9 times its 160×100 frame.
  const Vec2 bikeAt{790, 74};
  const float bikeScale = 1.45f, lift = -0.35f;
  const float cs = std::cos(lift), sn = std::sin(lift);
  const Color outline{0.07f, 0.05f, 0.04f, 1}, shadow{0, 0, 0, 0.45f};
  // Where each row of the picture can meet the letters, their outline or their shadow (rows 10
  // above to 8 below it, slanted): the rest of the row is left clear without sampling.
  std::vector<int> rowFrom(static_cast<size_t>(h), w), rowTo(static_cast<size_t>(h), -1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (word[static_cast<size_t>(y) * w + x] > 0) {
        // Drawn where slanted() samples it: right of its place by the slant above the baseline.
        const int shift = static_cast<int>(slant * (baseline - static_cast<float>(y))) - 40;
        rowFrom[static_cast<size_t>(y)] = std::min(rowFrom[static_cast<size_t>(y)], x + shift);
        rowTo[static_cast<size_t>(y)] = std::max(rowTo[static_cast<size_t>(y)], x + shift);
      }
  for (int y = 0; y < h; ++y) {
    const float fy = static_cast<float>(y);
    const Color fill = Color::lerp({1.0f, 0.9f, 0.35f, 1}, {1.0f, 0.42f, 0.03f, 1},
                                   dl::Mathf::Clamp01((fy - (baseline - capHeight)) / capHeight));
    int from = w, to = -1;
    for (int r = std::max(0, y - 11); r <= std::min(h - 1, y + 8); ++r) {
      from = std::min(from, rowFrom[static_cast<size_t>(r)] - 10);
      to = std::max(to, rowTo[static_cast<size_t>(r)] + 13);
    }
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x);
      Color c{0, 0, 0, 0};
      if (x >= from && x <= to) {
        // Shadow, outline, then the letters.
        c = over(c, shadow, slanted(fx - 10, y - 10));
        float edge = 0;
        for (const Vec2& o : ring)
          edge = std::max(edge, slanted(fx - o.x, y - static_cast<int>(std::lround(o.y))));
        c = over(c, outline, edge);
        float letters = slanted(fx, y);
        // A light band across the upper third of the letters.
        float band = (fy > baseline - capHeight + 18 && fy < baseline - capHeight + 52) ? 0.35f : 0;
        c = over(c, Color::lerp(fill, {1, 1, 0.9f, 1}, band), letters);
      }
      // Speed lines behind the bike and the bike itself, dark with a light rim.
      Vec2 d{fx - bikeAt.x, fy - bikeAt.y};
      Vec2 local{(d.x * cs + d.y * sn) / bikeScale + 80, (-d.x * sn + d.y * cs) / bikeScale + 50};
      if (local.x > -60 && local.x < 170 && local.y > -10 && local.y < 110) {
        // Drawn a little fuller than the outline drawing, to read as one shape at a small size.
        float bike = (shapes::bikeSilhouette(local.x, local.y) - 4) * bikeScale;
        float lines = 1e9f;
        for (int k = 0; k < 3; ++k) {
          float ly = 40.0f + 16.0f * k, from = -50.0f + 14.0f * k;
          lines = std::min(lines, segment(local.x, local.y, {from, ly}, {from + 36, ly}, 5));
        }
        c = over(c, {1, 0.95f, 0.8f, 0.8f}, cover(lines * bikeScale));
        c = over(c, {1.0f, 0.8f, 0.3f, 1}, cover(bike - 6));
        c = over(c, outline, cover(bike));
      }
      tex->setPixel(x, y, c);
    }
  }
  tex->repeat = false;
  return tex;
}

// The icons' shapes in a 96×96 frame centred on the origin, y down.
float gear(float x, float y) {
  float r = std::hypot(x, y), a = std::atan2(y, x);
  float teeth = dl::Mathf::Clamp01((std::cos(8 * a) + 0.15f) * 2.5f);
  float outer = r - (30 + 11 * teeth);
  return std::max(outer, 12 - r);
}

float speaker(float x, float y) {
  float box = roundedBox(x + 26, y, 10, 13, 2);
  // The cone widens from the box to its mouth.
  float cone = std::max({-16 - x, x - 2, std::fabs(y) - (13 + (x + 16) * 1.1f)});
  float body = std::min(box, cone * 0.7f);
  float waves = 1e9f;
  for (float radius : {16.0f, 30.0f}) {
    float ring = std::fabs(std::hypot(x - 2, y) - radius) - 3.5f;
    waves = std::min(waves, std::max(ring, std::fabs(y) - (x - 2) * 1.1f));
  }
  return std::min(body, waves);
}

float gamepad(float x, float y) {
  float body = std::min({roundedBox(x, y + 4, 36, 16, 12), std::hypot(x + 25, y - 12) - 15,
                         std::hypot(x - 25, y - 12) - 15});
  float pad =
      std::min(roundedBox(x + 22, y + 2, 11, 3.5f, 1), roundedBox(x + 22, y + 2, 3.5f, 11, 1));
  float buttons = std::min(std::hypot(x - 18, y + 6) - 5, std::hypot(x - 28, y - 4) - 5);
  return std::max(body, -std::min(pad, buttons));
}

float priceTag(float x, float y) {
  // Along the tag (u) and across it (v), the tag lying at 45 degrees.
  float u = (x - y) * 0.7071f, v = (x + y) * 0.7071f;
  float body = std::max({std::fabs(v) - std::min(20.0f, (36 - u) * 0.9f), -34 - u, u - 36});
  float hole = std::hypot(u - 18, v) - 6;
  return std::max(body, -hole);
}

dl::TexturePtr makeIcon(Icon icon) {
  const int n = 96;
  auto tex = std::make_shared<dl::Texture>("icon", n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float fx = x - n * 0.5f + 0.5f, fy = y - n * 0.5f + 0.5f;
      float d = icon == Icon::Settings  ? gear(fx, fy)
                : icon == Icon::Sound   ? speaker(fx, fy)
                : icon == Icon::Gamepad ? gamepad(fx, fy)
                                        : priceTag(fx, fy);
      tex->setPixel(x, y, {1, 1, 1, cover(d)});
    }
  tex->repeat = false;
  return tex;
}

}  // namespace

const dl::TexturePtr& logoPicture() {
  static const dl::TexturePtr logo = makeLogo();
  return logo;
}

const dl::TexturePtr& iconPicture(Icon icon) {
  static std::array<dl::TexturePtr, static_cast<size_t>(Icon::Count)> icons;
  dl::TexturePtr& slot = icons[static_cast<size_t>(icon)];
  if (!slot) slot = makeIcon(icon);
  return slot;
}

dl::TexturePtr themePicture(const Color& sky, const Color& horizon, const Color& land,
                            const Color& track) {
  const int w = 256, h = 144;
  const float horizonY = 62;
  auto tex = std::make_shared<dl::Texture>("theme", w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      Color c = fy < horizonY ? Color::lerp(sky, horizon, fy / horizonY)
                              : Color::lerp(horizon, land, std::min(1.0f, (fy - horizonY) / 20));
      c.a = 1;
      if (fy >= horizonY) {
        // The track narrows to a point on the horizon, with a light edge line each side.
        float depth = (fy - horizonY) / (h - horizonY);
        float half = 6 + 90 * depth, centre = w * 0.5f + 30 * (1 - depth) * (1 - depth);
        float across = std::fabs(fx - centre) - half;
        c = over(c, track, cover(across));
        c = over(c, {1, 1, 1, 0.6f}, cover(std::fabs(across + 3) - 1.2f));
        // A ramp on the track: a dark wedge rising towards the horizon.
        float rampTop = horizonY + 26, rampFoot = horizonY + 44;
        if (fy > rampTop && fy < rampFoot) {
          float rampHalf = half * 0.7f * (fy - rampTop) / (rampFoot - rampTop);
          c = over(c, {0.15f, 0.12f, 0.1f, 0.85f}, cover(std::fabs(fx - centre) - rampHalf));
        }
      }
      tex->setPixel(x, y, c);
    }
  tex->repeat = false;
  return tex;
}

dl::TexturePtr shadedPicture(const Color& top, const Color& bottom) {
  const int h = 64;
  auto tex = std::make_shared<dl::Texture>("shade", 4, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 4; ++x)
      tex->setPixel(x, y, Color::lerp(top, bottom, static_cast<float>(y) / (h - 1)));
  tex->repeat = false;
  return tex;
}

}  // namespace game
