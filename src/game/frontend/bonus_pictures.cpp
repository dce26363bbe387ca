/*
 * Paints the menu's card, coin, padlock and bike into textures, one pixel at a time. For each
 * pixel the code works out a distance to a shape, negative inside it, and cover turns that into
 * opacity. The card and the coin mix an opaque colour first and cut their outline through alpha at
 * the end; the padlock and the bike start clear and stack layers with over, so later layers lie on
 * top. Rows run downwards from y = 0.
 */
#include "game/frontend/bonus_pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "game/frontend/picture_shapes.h"

namespace game {
using dl::Color;
using shapes::cover;
using shapes::over;
using shapes::roundedBox;
using shapes::segment;

dl::TexturePtr bonusCardPicture(const Color& top, const Color& bottom) {
  const int w = 128, h = 176;
  auto tex = std::make_shared<dl::Texture>("bonus card", w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Measured from the card's middle to the pixel's centre: x = 0 gives -63.5 and x = 127 gives
      // 63.5, so both halves match.
      float fx = x - w * 0.5f + 0.5f, fy = y - h * 0.5f + 0.5f;
      float d = roundedBox(fx, fy, w * 0.5f - 1, h * 0.5f - 1, 16);
      Color c = Color::lerp(top, bottom, float(y) / (h - 1));
      // The rim is brightest 3 pixels inside the edge (d = -3) and fades out 2.5 pixels to either
      // side of that.
      float rim = dl::Mathf::Clamp01(1.0f - std::fabs(d + 3.0f) / 2.5f);
      c = Color::lerp(c, {1, 1, 1, 1}, rim * 0.45f);
      // Set after the mixing, so the alphas of top and bottom have no effect.
      c.a = cover(d);
      tex->setPixel(x, y, c);
    }
  }
  tex->repeat = false;
  return tex;
}

dl::TexturePtr coinPicture() {
  const int n = 96;
  auto tex = std::make_shared<dl::Texture>("coin", n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float fx = x - n * 0.5f + 0.5f, fy = y - n * 0.5f + 0.5f;
      float r = std::hypot(fx, fy);
      float d = r - n * 0.46f;
      Color c{0.85f, 0.6f, 0.1f, 1};                                     // rim
      if (r < n * 0.38f) c = {1.0f, 0.82f, 0.25f, 1};                    // face
      // Must follow the face test: this ring, about 25 to 29 pixels out, lies inside the face's
      // 36.5 and would be painted over.
      if (std::fabs(r - n * 0.28f) < 2.0f) c = {0.9f, 0.65f, 0.12f, 1};  // inner ring
      float shine =
          dl::Mathf::Clamp01(1.0f - std::hypot(fx + n * 0.14f, fy + n * 0.14f) / (n * 0.16f));
      c = Color::lerp(c, {1, 1, 0.9f, 1}, shine * 0.7f);
      c.a = cover(d);
      tex->setPixel(x, y, c);
    }
  }
  tex->repeat = false;
  return tex;
}

dl::TexturePtr lockPicture() {
  const int w = 80, h = 96;
  auto tex = std::make_shared<dl::Texture>("padlock", w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float fx = x - w * 0.5f + 0.5f, fy = y + 0.5f;
      Color c{0, 0, 0, 0};
      // The shackle: a ring's upper half and its two legs down into the body.
      float ring = std::fabs(std::hypot(fx, fy - 34) - 22) - 6;
      // Below the half circle only the sideways distance counts, which makes two straight legs. At
      // fy = 34 both formulas give the same value, so they join without a step.
      if (fy > 34) ring = std::fabs(std::fabs(fx) - 22) - 6;
      // The legs are cut at 60, out of sight behind the body, which spans 45 to 95.
      c = over(c, {0.72f, 0.74f, 0.78f, 1}, cover(std::max(ring, fy - 60)));
      // The body, lit from the top, and its keyhole.
      float body = roundedBox(fx, fy - 70, 36, 25, 8);
      Color metal = Color::lerp({1.0f, 0.78f, 0.25f, 1}, {0.78f, 0.5f, 0.08f, 1}, (fy - 45) / 50);
      c = over(c, metal, cover(body));
      float hole = std::min(std::hypot(fx, fy - 66) - 6, segment(fx, fy, {0, 66}, {0, 80}, 5));
      c = over(c, {0.2f, 0.12f, 0.03f, 1}, cover(hole));
      tex->setPixel(x, y, c);
    }
  }
  tex->repeat = false;
  return tex;
}

dl::TexturePtr bikePicture(const Color& color) {
  const int w = 160, h = 100;
  auto tex = std::make_shared<dl::Texture>("bike", w, h);
  const dl::Vec2 rear{38, 70}, front{124, 70};
  const float tyre = 25;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      Color c{0, 0, 0, 0};
      for (dl::Vec2 wheel : {rear, front}) {
        float r = glm::length(dl::Vec2{fx, fy} - wheel);
        // This is |r - 20| - 5, a band from radius 15 to 25, so `tyre` is the outer radius.
        c = over(c, {0.08f, 0.08f, 0.09f, 1}, cover(std::fabs(r - tyre + 5) - 5));  // tyre
        c = over(c, {0.7f, 0.7f, 0.72f, 1}, cover(r - 6));                          // hub
      }
      // Frame, swing arm, fork, seat and the tank.
      float frame =
          std::min({segment(fx, fy, rear, {72, 52}, 7), segment(fx, fy, {72, 52}, {112, 30}, 8),
                    segment(fx, fy, {112, 30}, front, 7), segment(fx, fy, {60, 36}, {100, 34}, 14),
                    segment(fx, fy, {34, 34}, {70, 38}, 9)});
      c = over(c, color, cover(frame));
      float bars = segment(fx, fy, {104, 18}, {118, 22}, 6);
      c = over(c, {0.15f, 0.15f, 0.16f, 1}, cover(bars));
      tex->setPixel(x, y, c);
    }
  }
  tex->repeat = false;
  return tex;
}

}  // namespace game
