/*
 * Draws its pictures pixel by pixel from formulas instead of loading them. Each picture number has
 * a slot that is filled once, on the first request from whichever thread, and later requests share
 * that texture. The accessors for bursts and stars, and the call that makes pictures ahead, go
 * through these slots. Generating a fresh copy skips them and leaves the counter alone.
 */
#include "game/frontend/stunt_pictures.h"

#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/math/mathf.h"

namespace game {
namespace {

// Distance-based coverage of a star polygon with `points` tips, centred in the picture.
float starCoverage(float x, float y, float outer, float inner, int points, float rotation) {
  // Five points give sectors of 72 degrees. Taking the absolute angle is harmless because the star
  // is symmetric about the tip at angle 0.
  float angle = std::atan2(y, x) + rotation;
  float r = std::sqrt(x * x + y * y);
  float sector = 2 * dl::Mathf::PI / float(points);
  float a = std::fmod(std::fabs(angle), sector) / sector;  // 0 at a tip, 0.5 between tips
  // The edge runs linearly from `outer` at a tip (a = 0) to `inner` between tips (a = 0.5) and
  // back; a = 0.25 lies halfway.
  float edge = outer + (inner - outer) * (1 - std::fabs(1 - 2 * a));
  // Coverage is 0.5 on the edge and reaches 1 or 0 one pixel inside or outside it, which smooths
  // the outline.
  return dl::Mathf::Clamp01((edge - r) * 0.5f + 0.5f);
}

dl::TexturePtr burst(const dl::Color& inner, const dl::Color& outer, int points, int seed) {
  const int w = 512, h = 256;
  auto tex = std::make_shared<dl::Texture>("stunt" + std::to_string(seed), w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Each axis is scaled to -1..1 separately, so the round burst becomes an ellipse filling the
      // wide picture.
      float fx = (x - w * 0.5f) / (w * 0.5f), fy = (y - h * 0.5f) / (h * 0.5f);
      float r = std::sqrt(fx * fx + fy * fy);
      // A whole number of points makes the rays meet without a seam where atan2 jumps from pi to
      // -pi. The seed shifts their phase.
      float rays = 0.5f + 0.5f * std::cos(std::atan2(fy, fx) * points + seed);
      // Full strength up to r = 0.75, then down to 0 at r = 1, which leaves the corners clear.
      float body = dl::Mathf::Clamp01((1.0f - r) * 4.0f);
      dl::Color c = dl::Color::lerp(inner, outer, r + 0.25f * rays);
      c.a = body * (0.75f + 0.25f * rays);
      tex->setPixel(x, y, c);
    }
  }
  tex->repeat = false;
  return tex;
}

dl::TexturePtr makeStar();
dl::TexturePtr makeStarOutline();

// A picture made once by whichever thread asks first; others asking meanwhile wait.
struct PictureSlot {
  std::once_flag made;
  dl::TexturePtr texture;
};

constexpr int kStuntPictures = 5;
// The five stunt bursts, then the star and its outline.
constexpr int kPictures = kStuntPictures + 2;

dl::TexturePtr makePicture(int index) {
  switch (index) {
    case 0:
      return burst({1, 0.95f, 0.4f, 1}, {1, 0.45f, 0.05f, 1}, 12, 1);
    case 1:
      return burst({0.6f, 1, 1, 1}, {0.1f, 0.4f, 1, 1}, 16, 2);
    case 2:
      return burst({1, 0.7f, 1, 1}, {0.75f, 0.1f, 0.6f, 1}, 10, 3);
    case 3:
      return burst({0.8f, 1, 0.6f, 1}, {0.1f, 0.6f, 0.2f, 1}, 14, 4);
    case 4:
      return burst({1, 1, 1, 1}, {0.9f, 0.15f, 0.1f, 1}, 18, 5);
    case 5:
      return makeStar();
    default:
      return makeStarOutline();
  }
}

PictureSlot slots[kPictures];
std::atomic<int> picturesMade{0};

// Does not check the index, so callers must pass 0 to kPictures - 1. If making the picture throws,
// call_once leaves the flag unset and the next request tries again.
const dl::TexturePtr& picture(int index) {
  PictureSlot& slot = slots[index];
  std::call_once(slot.made, [&] {
    slot.texture = makePicture(index);
    ++picturesMade;
  });
  return slot.texture;
}

}  // namespace

const std::vector<dl::TexturePtr>& stuntPictures() {
  static const std::vector<dl::TexturePtr> pictures = [] {
    std::vector<dl::TexturePtr> p;
    for (int i = 0; i < kStuntPictures; ++i)
      p.push_back(picture(i));
    return p;
  }();
  return pictures;
}

dl::TexturePtr starPicture() {
  return picture(kStuntPictures);
}

dl::TexturePtr starOutlinePicture() {
  return picture(kStuntPictures + 1);
}

int ridePictureCount() {
  return kPictures;
}

void makeRidePicture(int index) {
  if (index >= 0 && index < kPictures) picture(index);
}

dl::TexturePtr generateRidePicture(int index) {
  return index >= 0 && index < kPictures ? makePicture(index) : nullptr;
}

int ridePicturesMadeSoFar() {
  return picturesMade.load();
}

namespace {

dl::TexturePtr makeStar() {
  const int n = 128;
  auto tex = std::make_shared<dl::Texture>("star", n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Offsets are taken from pixel centres. fy grows towards row 0, so the rotation of -pi/2
      // points a tip that way.
      float fx = x - n * 0.5f + 0.5f, fy = n * 0.5f - y - 0.5f;
      float cover = starCoverage(fx, fy, n * 0.48f, n * 0.2f, 5, -dl::Mathf::PI / 2);
      // Shading falls from about 0.92 at row 0 to 0.78 at the last row.
      float shade = 0.85f + 0.15f * (fy / n);
      tex->setPixel(x, y, {1.0f * shade, 0.85f * shade, 0.25f * shade, cover});
    }
  }
  tex->repeat = false;
  return tex;
}

dl::TexturePtr makeStarOutline() {
  const int n = 128;
  auto tex = std::make_shared<dl::Texture>("star outline", n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float fx = x - n * 0.5f + 0.5f, fy = n * 0.5f - y - 0.5f;
      float outer = starCoverage(fx, fy, n * 0.48f, n * 0.2f, 5, -dl::Mathf::PI / 2);
      float inner = starCoverage(fx, fy, n * 0.40f, n * 0.16f, 5, -dl::Mathf::PI / 2);
      // The smaller star lies within the larger, so the difference is the band between them. Alpha
      // is 1 in the band and 0.18 inside it.
      float rim = outer - inner;
      tex->setPixel(x, y, {0.75f, 0.75f, 0.78f, rim + inner * 0.18f});
    }
  }
  tex->repeat = false;
  return tex;
}

}  // namespace
}  // namespace game
