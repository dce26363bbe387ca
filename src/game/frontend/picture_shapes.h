#pragma once
// Signed distances (negative inside, in pixels) of the simple shapes the menu's pictures are drawn
// from, and how they turn into coverage and colour.
#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vec.h"

namespace game::shapes {

// Coverage of a signed distance with one pixel of soft edge.
inline float cover(float distance) {
  return dl::Mathf::Clamp01(0.5f - distance);
}

// A rounded rectangle centred at the origin.
inline float roundedBox(float x, float y, float halfW, float halfH, float radius) {
  float qx = std::fabs(x) - (halfW - radius), qy = std::fabs(y) - (halfH - radius);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The segment a-b, less half its thickness.
inline float segment(float x, float y, dl::Vec2 a, dl::Vec2 b, float thickness) {
  dl::Vec2 p{x, y}, ab = b - a;
  float t = dl::Mathf::Clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab));
  return glm::length(p - (a + ab * t)) - thickness * 0.5f;
}

// `above` laid over `below` with `alpha` of its own alpha.
inline dl::Color over(const dl::Color& below, const dl::Color& above, float alpha) {
  float a = alpha * above.a;
  dl::Color c = dl::Color::lerp(below, above, below.a > 0 ? a : 1.0f);
  c.a = below.a + a * (1 - below.a);
  return c;
}

// A dirt bike seen from the side in a 160×100 frame (y down), in one piece: both wheels, frame,
// seat, tank, fork and bars.
inline float bikeSilhouette(float x, float y) {
  const dl::Vec2 rear{38, 70}, front{124, 70};
  float wheels = std::min(glm::length(dl::Vec2{x, y} - rear), glm::length(dl::Vec2{x, y} - front));
  return std::min({wheels - 25, segment(x, y, rear, {72, 52}, 9),
                   segment(x, y, {72, 52}, {112, 30}, 10), segment(x, y, {112, 30}, front, 8),
                   segment(x, y, {60, 36}, {100, 34}, 16), segment(x, y, {34, 34}, {70, 38}, 11),
                   segment(x, y, {104, 18}, {118, 22}, 7)});
}

}  // namespace game::shapes
