#include "app/game_icon.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace dl {
namespace {

// The picture in unit coordinates (0..1 across, y down): a rounded badge of evening sky over a
// dirt ramp, and a bike leaping off it with its rider crouched over the bars.
struct Shape {
  float distance;  // signed: below 0 inside
  Vec3 color;
};

float segment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

float roundedSquare(Vec2 p, float inset, float radius) {
  Vec2 q = glm::abs(p - Vec2(0.5f)) - Vec2(0.5f - inset - radius);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

const Vec3 kSkyTop{0.98f, 0.42f, 0.16f};
const Vec3 kSkyLow{1.0f, 0.78f, 0.36f};
const Vec3 kDirt{0.42f, 0.25f, 0.12f};
const Vec3 kDirtEdge{0.30f, 0.17f, 0.08f};
const Vec3 kTyre{0.09f, 0.09f, 0.11f};
const Vec3 kFrame{0.86f, 0.10f, 0.12f};
const Vec3 kRider{0.12f, 0.16f, 0.30f};
const Vec3 kHelmet{0.97f, 0.97f, 0.95f};

// The bike, tipped back a little as it leaves the ramp: points are turned about its middle.
Vec2 onBike(Vec2 p) {
  const float a = -0.26f;  // radians, nose up
  const Vec2 c{0.55f, 0.47f};
  Vec2 d = p - c;
  return c + Vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

// The topmost shape under the point, drawn back to front; nothing outside the badge.
std::optional<Vec3> colorAt(Vec2 p) {
  if (roundedSquare(p, 0.02f, 0.17f) > 0) return std::nullopt;
  Vec3 c = glm::mix(kSkyTop, kSkyLow, std::clamp(p.y * 1.2f, 0.0f, 1.0f));
  // Dirt: level ground with a kicker ramp rising to its lip under the bike's rear wheel.
  const float ramp = std::clamp((0.44f - p.x) / 0.30f, 0.0f, 1.0f);
  const float ground = 0.83f - 0.20f * ramp * ramp;
  if (p.y > ground) c = p.y < ground + 0.025f ? kDirtEdge : kDirt;
  const Vec2 b = onBike(p);
  const Vec2 rear{0.36f, 0.55f}, front{0.76f, 0.55f};
  const Shape parts[] = {
      {std::abs(glm::length(b - rear) - 0.095f) - 0.034f, kTyre},
      {std::abs(glm::length(b - front) - 0.095f) - 0.034f, kTyre},
      {segment(b, rear, {0.52f, 0.44f}) - 0.030f, kFrame},            // swing arm to the seat
      {segment(b, {0.43f, 0.43f}, {0.66f, 0.41f}) - 0.038f, kFrame},  // tank and seat
      {segment(b, {0.66f, 0.38f}, front) - 0.024f, kTyre},            // fork
      {segment(b, {0.50f, 0.40f}, {0.58f, 0.28f}) - 0.038f, kRider},  // back
      {segment(b, {0.58f, 0.28f}, {0.68f, 0.34f}) - 0.022f, kRider},  // arm to the bars
      {segment(b, {0.50f, 0.42f}, {0.60f, 0.47f}) - 0.030f, kRider},  // leg to the peg
      {glm::length(b - Vec2(0.61f, 0.22f)) - 0.055f, kHelmet},
  };
  for (const Shape& s : parts)
    if (s.distance < 0) c = s.color;
  return c;
}

}  // namespace

PixelImage drawGameIcon(int size) {
  PixelImage image;
  image.width = image.height = size;
  image.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  constexpr int kSamples = 4;  // per axis: edges are smoothed by 16 samples a pixel
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Vec3 sum{0};
      float covered = 0;  // samples inside the badge
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          Vec2 p{(x + (sx + 0.5f) / kSamples) / size, (y + (sy + 0.5f) / kSamples) / size};
          if (auto c = colorAt(p)) {
            sum += *c;
            covered += 1;
          }
        }
      uint8_t* out = &image.rgba[(static_cast<size_t>(y) * size + x) * 4];
      for (int k = 0; k < 3; ++k)
        out[k] = covered > 0 ? static_cast<uint8_t>(std::lround(sum[k] / covered * 255)) : 0;
      out[3] = static_cast<uint8_t>(std::lround(covered / (kSamples * kSamples) * 255));
    }
  }
  return image;
}

}  // namespace dl
