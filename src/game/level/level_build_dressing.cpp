// Track dressing placed from the level's own data: crowds behind fences beside the start, the
// finish and the biggest jumps, and banners along the autopilot's line. Everything goes into one
// vertex-coloured mesh without a collider (one draw, no change to any ride), and every piece
// keeps clear of the riding surfaces, the riding line and the gameplay volumes. Signs over
// stunt ramps and, in the rain, puddles on the track are objects of their own.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"
#include "game/level/level_build_dressing.h"
#include "game/level/level_build_parts.h"
#include "game/level/level_geometry.h"
#include "game/level/level_tags.h"
#include "game/level/track_look.h"

namespace game::level_build {
namespace {

using namespace dressing;

constexpr int kMaxSpectators = 140;      // about 3,800 triangles at most
constexpr int kJumpCrowds = 3;           // the highest ramps get a crowd
constexpr float kClear = 2.0f;           // m every piece keeps from the riding line
constexpr float kFenceGap = 3.0f;        // m from the track's edge to the crowd fence
constexpr float kBoardLength = 2.0f;     // m of one fence board
constexpr float kFirstRow = 1.0f;        // m behind the fence
constexpr float kRowSpacing = 0.8f;      // m
constexpr float kSeatSpacing = 0.85f;    // m along a row
constexpr float kBannerSpacing = 85.0f;  // m of the riding line between banners
constexpr float kBannerGap = 2.5f;       // m from the track's edge to a banner
constexpr float kMaxDrop = 12.0f;        // m of field below the track where a crowd still shows

// A stretch of track to dress beside: a point on it, its heading (degrees), the half width of
// the way and the span along it (m, from the point).
struct Place {
  dl::Vec3 at{0};
  float yaw = 0;
  float halfWidth = 6;
  float from = -8, to = 8;
};

struct BoardColors {
  dl::Color board, band;
};

constexpr std::array<BoardColors, 5> kBoards{{{{0.86f, 0.12f, 0.1f, 1}, {0.96f, 0.96f, 0.94f, 1}},
                                              {{0.12f, 0.3f, 0.8f, 1}, {0.98f, 0.82f, 0.1f, 1}},
                                              {{0.1f, 0.1f, 0.12f, 1}, {0.98f, 0.5f, 0.06f, 1}},
                                              {{0.96f, 0.96f, 0.94f, 1}, {0.1f, 0.55f, 0.22f, 1}},
                                              {{0.98f, 0.78f, 0.08f, 1}, {0.1f, 0.1f, 0.12f, 1}}}};

float headingOf(const dl::Vec3& d) {
  return std::atan2(d.x, d.z) * dl::Mathf::Rad2Deg;
}

class Dresser {
 public:
  Dresser(const LevelFile& level, uint32_t seed) : level_(level), s_(seed) {}

  // A fence along one side of the place (side +1 right, -1 left) and two rows of spectators
  // behind it.
  void crowd(const Place& p, float side) {
    const dl::Quat turn = yawRotation(p.yaw);
    const dl::Vec3 along = turn * dl::Vec3(0, 0, 1), right = turn * dl::Vec3(1, 0, 0);
    const float fence = p.halfWidth + kFenceGap;
    const BoardColors colors = kBoards[boards_++ % kBoards.size()];
    int k = 0;
    for (float z = p.from; z + kBoardLength <= p.to + 1e-3f; z += kBoardLength, ++k) {
      const dl::Vec3 middle = p.at + along * (z + kBoardLength * 0.5f) + right * (side * fence);
      const dl::Vec3 ends[] = {middle - along * (kBoardLength * 0.5f),
                               middle + along * (kBoardLength * 0.5f)};
      if (!standsAt(middle, p.at.y) || clearance(level_, ends[0]) < kClear ||
          clearance(level_, ends[1]) < kClear)
        continue;
      addFenceBoard(mesh, ground(middle), p.yaw + 90.0f, kBoardLength - 0.08f,
                    k % 2 ? colors.band : colors.board);
    }
    for (int row = 0; row < 2; ++row)
      for (float z = p.from + 0.4f; z < p.to; z += kSeatSpacing) {
        if (spectators >= kMaxSpectators) return;
        const float gap = s_.next();
        const float dz = (s_.next() - 0.5f) * 0.3f, dx = (s_.next() - 0.5f) * 0.25f;
        if (gap < 0.15f) continue;  // a gap in the crowd
        const float out = fence + kFirstRow + row * kRowSpacing + dx;
        const dl::Vec3 spot = p.at + along * (z + dz) + right * (side * out);
        if (!standsAt(spot, p.at.y)) continue;
        addSpectator(mesh, ground(spot), p.yaw + 90.0f + (s_.next() - 0.5f) * 30.0f, s_);
        ++spectators;
      }
  }

  // A banner beside the riding line at `at`, heading `yaw`, on the first side with room.
  void banner(const dl::Vec3& at, float yaw, float preferredSide) {
    const dl::Quat turn = yawRotation(yaw);
    const dl::Vec3 along = turn * dl::Vec3(0, 0, 1), right = turn * dl::Vec3(1, 0, 0);
    const float out = trackHalfWidth(level_, at, 6.0f) + kBannerGap;
    for (float side : {preferredSide, -preferredSide}) {
      const dl::Vec3 foot = at + right * (side * out);
      if (!standsAt(foot, at.y, 3.0f) || clearance(level_, foot + along * 2.2f) < 1.0f ||
          clearance(level_, foot - along * 2.2f) < 1.0f)
        continue;
      const BoardColors colors = kBoards[boards_++ % kBoards.size()];
      addBanner(mesh, ground(foot), yaw + 90.0f, colors.board, colors.band);
      ++banners;
      return;
    }
  }

  MeshBuilder mesh;
  int spectators = 0, banners = 0;

 private:
  // On open field, clear of the riding line, and not far below the track it dresses.
  bool standsAt(const dl::Vec3& spot, float trackY, float maxDrop = kMaxDrop) const {
    const std::optional<float> y = fieldHeight(level_, spot);
    return y && *y <= trackY + 1.0f && *y >= trackY - maxDrop && clearance(level_, spot) >= kClear;
  }
  dl::Vec3 ground(const dl::Vec3& spot) const {
    return {spot.x, fieldHeight(level_, spot).value_or(spot.y), spot.z};
  }

  const LevelFile& level_;
  Sequence s_;
  size_t boards_ = 0;
};

void dressStart(Dresser& d, const LevelFile& level) {
  if (!level.start) return;
  const Place p{level.start->position, level.start->yaw,
                trackHalfWidth(level, level.start->position, 6.0f), -4.0f, 10.0f};
  d.crowd(p, 1.0f);
  d.crowd(p, -1.0f);
}

void dressFinish(Dresser& d, const LevelFile& level) {
  for (const TriggerVolume& t : level.triggers) {
    if (t.tag != level_names::kFinishTrigger) continue;
    const dl::Vec3 base = t.box.position - dl::Vec3(0, t.box.size.y * 0.5f, 0);
    const Place p{base, t.box.yaw, std::max(t.box.size.x * 0.5f, trackHalfWidth(level, base, 6.0f)),
                  -10.0f, 4.0f};
    d.crowd(p, 1.0f);
    d.crowd(p, -1.0f);
  }
}

// Beside the lips of the highest ramps, one side each, alternating.
void dressJumps(Dresser& d, const LevelFile& level) {
  std::vector<const Ramp*> ramps;
  for (const Ramp& r : level.ramps)
    ramps.push_back(&r);
  std::stable_sort(ramps.begin(), ramps.end(),
                   [](const Ramp* a, const Ramp* b) { return a->height > b->height; });
  float side = 1.0f;
  for (size_t i = 0; i < ramps.size() && i < kJumpCrowds; ++i) {
    const Ramp& r = *ramps[i];
    const dl::Vec3 lip = r.position + yawRotation(r.yaw) * dl::Vec3(0, r.height, r.length);
    const Place p{lip, r.yaw, std::max(r.width * 0.5f, trackHalfWidth(level, r.position, 6.0f)),
                  -4.0f, 6.0f};
    d.crowd(p, side);
    side = -side;
  }
}

// Every kBannerSpacing m of the autopilot's line, alternating sides.
void dressLine(Dresser& d, const LevelFile& level) {
  float next = kBannerSpacing * 0.5f, travelled = 0, side = 1.0f;
  for (size_t i = 1; i < level.path.size(); ++i) {
    const dl::Vec3 a = level.path[i - 1].position, b = level.path[i].position;
    const float length = glm::length(dl::Vec2(b.x - a.x, b.z - a.z));
    if (length < 1e-3f) continue;
    while (next <= travelled + length) {
      const dl::Vec3 at = a + (b - a) * ((next - travelled) / length);
      d.banner(at, headingOf(b - a), side);
      side = -side;
      next += kBannerSpacing;
    }
    travelled += length;
  }
}

}  // namespace

void buildDressing(Context& c) {
  Dresser d(c.level, static_cast<uint32_t>(static_cast<int>(c.level.mode) * 16 + c.level.level));
  dressStart(d, c.level);
  dressFinish(d, c.level);
  dressJumps(d, c.level);
  dressLine(d, c.level);
  stuntSigns(c);
  for (dl::MeshPtr& foam : shoreFoam(c.level)) {
    dl::GameObject& o = object(c, "ShoreFoam", {0, 0, 0});
    look(o, foam, track_look::verge("foam"), false);
  }
  for (auto& [spill, mesh] : verges(c.level)) {
    dl::GameObject& o = object(c, "Verge " + spill, {0, 0, 0});
    look(o, mesh, track_look::verge(spill), false);
  }
  if (c.level.look.rain)
    if (dl::MeshPtr wet = puddles(c.level); !wet->triangles.empty()) {
      auto water = std::make_shared<dl::Material>();
      water->name = "Puddles";
      water->vertexColors = true;
      water->transparent = true;
      dl::GameObject& o = object(c, "Puddles", {0, 0, 0});
      look(o, wet, water, false);
    }
  if (d.mesh.empty()) return;
  dl::GameObject& o = object(c, "TrackDressing", {0, 0, 0});
  look(o, d.mesh.finish(), track_look::material("crowd"));
}

}  // namespace game::level_build
