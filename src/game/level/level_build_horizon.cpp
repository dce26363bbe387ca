// The world beyond the level: rolling green hills just outside the ground's edge and a ring of
// mountain ridges far off, all one mesh without a collider, so no ride can touch it. Each ring is
// a rounded band around the level whose crest line is shaped by noise of its own (a fixed
// sequence, not the game's random numbers), so every visit of a level shows the same skyline.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/level/fixed_sequence.h"
#include "game/level/level_bounds.h"
#include "game/level/level_build_parts.h"

namespace game::level_build {
namespace {

constexpr float kTwoPi = 6.2831853f;

struct Band {
  float margin;                  // m, from the ground's edge to the band's foot
  float depth;                   // m, from the foot to the crest, outward
  float minHeight, maxHeight;    // m, of the crest
  float ridged;                  // 0: rolling hills, 1: sharp mountain ridges
  float spacing;                 // m, between samples along the band
  dl::Color foot, flank, crown;  // vertex colours low on the slope, halfway up and at the top
  float snowLine;                // share of maxHeight above which crests turn white (> 1: never)
};

// Smooth noise in 0..1 around a closed loop: `cells` random values at even steps, eased between.
class LoopNoise {
 public:
  LoopNoise(int cells, FixedSequence& s) : values_(static_cast<size_t>(cells)) {
    for (float& v : values_)
      v = s.next();
  }
  float at(float t) const {  // t in turns; wraps
    const float x = (t - std::floor(t)) * static_cast<float>(values_.size());
    const auto i = static_cast<size_t>(x) % values_.size();
    const float f = x - std::floor(x), e = f * f * (3.0f - 2.0f * f);
    return values_[i] + (values_[(i + 1) % values_.size()] - values_[i]) * e;
  }

 private:
  std::vector<float> values_;
};

// Crest height around the loop, 0..1: octaves of loop noise; ridged noise folds each octave
// about its middle so the tops come to sharp peaks with saddles between them.
class CrestShape {
 public:
  CrestShape(float ridged, FixedSequence& s) : ridged_(ridged) {
    for (int cells : {9, 23, 57, 131})
      octaves_.emplace_back(cells, s);
  }
  float at(float t) const {
    float sum = 0, weight = 1, total = 0;
    for (const LoopNoise& n : octaves_) {
      const float v = n.at(t);
      const float ridge = 1.0f - std::abs(2.0f * v - 1.0f);
      sum += weight * (v + (ridge * ridge - v) * ridged_);
      total += weight;
      weight *= 0.5f;
    }
    return sum / total;
  }

 private:
  float ridged_;
  std::vector<LoopNoise> octaves_;
};

dl::Color mixColor(const dl::Color& a, const dl::Color& b, float t) {
  return dl::Color::lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

// A point of the rectangle `h` (half sizes about `centre`) grown by `r` with round corners,
// `t` turns along it, and the way out there.
struct RingPoint {
  dl::Vec2 at, outward;
};
RingPoint roundedRectangle(const dl::Vec2& centre, const dl::Vec2& h, float r, float t) {
  const float pi = kTwoPi * 0.5f;
  const float lengths[] = {2 * h.y, pi * r * 0.5f, 2 * h.x, pi * r * 0.5f,
                           2 * h.y, pi * r * 0.5f, 2 * h.x, pi * r * 0.5f};
  float total = 0;
  for (float l : lengths)
    total += l;
  float d = (t - std::floor(t)) * total;
  // Side by side, anticlockwise from the +x side: +x, +z, -x, -z, each followed by its corner.
  const dl::Vec2 sideOut[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int i = 0; i < 8; ++i) {
    if (d > lengths[i] && i < 7) {
      d -= lengths[i];
      continue;
    }
    const int side = i / 2;
    const dl::Vec2 out = sideOut[side], along(-out.y, out.x);
    const dl::Vec2 edgeMid = centre + out * (side % 2 ? h.y : h.x);
    const float half = side % 2 ? h.x : h.y;
    if (i % 2 == 0) return {edgeMid + out * r + along * (d - half), out};
    const dl::Vec2 corner = edgeMid + along * half;
    const float a = d / std::max(r, 1e-3f);
    const dl::Vec2 turned = out * std::cos(a) + along * std::sin(a);
    return {corner + turned * r, turned};
  }
  return {centre, {1, 0}};
}

// One closed band around the ground's edge, `margin` outside it, rising in rows from the foot
// to the noise-shaped crest `depth` farther out.
void addBand(dl::Mesh& m, const LevelBounds& b, const Band& band, float floor, FixedSequence& s) {
  const dl::Vec2 centre((b.minX + b.maxX) * 0.5f, (b.minZ + b.maxZ) * 0.5f);
  const dl::Vec2 half((b.maxX - b.minX) * 0.5f, (b.maxZ - b.minZ) * 0.5f);
  const float around = 4 * (half.x + half.y) + kTwoPi * band.margin;
  const int samples = std::clamp(static_cast<int>(around / band.spacing), 48, 480);
  const CrestShape crest(band.ridged, s);
  const LoopNoise lean(17, s);  // how far each stretch's crest leans in or out
  constexpr int kRows = 5;      // foot to crest
  const auto first = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i < samples; ++i) {
    const float t = static_cast<float>(i) / samples;
    const RingPoint ring = roundedRectangle(centre, half, band.margin, t);
    const dl::Vec2 outward = ring.outward;
    const float px = ring.at.x - centre.x, pz = ring.at.y - centre.y;
    const float shape = crest.at(t);
    const float height = band.minHeight + (band.maxHeight - band.minHeight) * shape;
    const float reach = band.depth * (0.7f + 0.6f * lean.at(t));
    for (int row = 0; row < kRows; ++row) {
      const float k = static_cast<float>(row) / (kRows - 1);
      // Steeper toward the top for mountains, a round shoulder for hills.
      const float rise = 1.0f - std::pow(1.0f - k, 1.6f + band.ridged);
      const dl::Vec2 at = centre + dl::Vec2(px, pz) + outward * (reach * k);
      m.vertices.push_back({at.x, floor + height * rise, at.y});
      const float snow =
          std::clamp((height * rise / band.maxHeight - band.snowLine) * 6.0f, 0.f, 1.f);
      dl::Color col = k < 0.5f ? mixColor(band.foot, band.flank, k * 2.0f)
                               : mixColor(band.flank, band.crown, k * 2.0f - 1.0f);
      m.colors.push_back(mixColor(col, {0.94f, 0.95f, 0.97f, 1}, snow));
      m.uv.push_back({t * 40.0f, k});
    }
  }
  // Rows joined into quads, faces turned toward the level (clockwise as seen from inside).
  for (int i = 0; i < samples; ++i) {
    const uint32_t here = first + static_cast<uint32_t>(i * kRows);
    const uint32_t next = first + static_cast<uint32_t>(((i + 1) % samples) * kRows);
    for (uint32_t row = 0; row + 1 < kRows; ++row) {
      const uint32_t a = here + row, b2 = next + row, c = here + row + 1, d = next + row + 1;
      for (auto [p, q, r] : {std::array{a, c, b2}, std::array{c, d, b2}}) {
        const dl::Vec3 n = glm::cross(m.vertices[q] - m.vertices[p], m.vertices[r] - m.vertices[p]);
        const dl::Vec3 mid = m.vertices[p];
        const dl::Vec3 in(centre.x - mid.x, 0, centre.y - mid.z);
        if (glm::dot(n, in) >= 0)
          m.triangles.insert(m.triangles.end(), {p, q, r});
        else
          m.triangles.insert(m.triangles.end(), {p, r, q});
      }
    }
  }
}

}  // namespace

void buildHorizon(Context& c) {
  const std::optional<LevelBounds> bounds = levelBounds(c.level);
  if (!bounds) return;
  // Hills rise from below the lowest ground, so no gap shows under them.
  const float floor = std::min(bounds->bottom, 0.0f) - 2.0f;
  const HorizonLook& land = c.level.look.horizon;
  const Band hills{
      2.0f,           45.0f, 4.0f, 20.0f, 0.0f, 12.0f, land.hills.foot, land.hills.flank,
      land.hills.top, 2.0f};
  const Band mountains{50.0f,
                       200.0f,
                       40.0f,
                       150.0f,
                       std::min(land.ridged, 1.0f),
                       16.0f,
                       land.mountains.foot,
                       land.mountains.flank,
                       land.mountains.top,
                       land.snowLine};
  auto mesh = std::make_shared<dl::Mesh>();
  FixedSequence scatter(static_cast<uint32_t>(static_cast<int>(c.level.mode) * 16 + c.level.level));
  addBand(*mesh, *bounds, mountains, floor, scatter);
  const auto mountainIndices = static_cast<std::ptrdiff_t>(mesh->triangles.size());
  addBand(*mesh, *bounds, hills, floor, scatter);
  // The hills drawn first: the depth test then skips the mountain slopes they hide before those
  // are shaded.
  std::rotate(mesh->triangles.begin(), mesh->triangles.begin() + mountainIndices,
              mesh->triangles.end());
  mesh->recalculateNormals();
  mesh->recalculateBounds();
  auto paint = std::make_shared<dl::Material>();
  paint->name = "Horizon";
  paint->vertexColors = true;
  // Far off, the haze takes only some of their colour: they stay a skyline, bluer and paler.
  paint->haze = 0.5f;
  // Far outside the track: no shadow falls on them, and no lamp reaches them.
  paint->farScenery = true;
  dl::GameObject& o = object(c, "Horizon", {0, 0, 0});
  look(o, mesh, paint, false);
}

}  // namespace game::level_build
