#pragma once
// Track dressing (crowds behind fences, banners along the track), shared by its builder files:
// the shapes added into one vertex-coloured mesh, and the test that keeps a spot off the riding
// line. Nothing of the dressing has a collider, so it never changes a ride.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vec.h"
#include "game/level/fixed_sequence.h"
#include "game/level/level_build_parts.h"
#include "game/level/level_file.h"
#include "game/level/level_meshes.h"

namespace game::level_build::dressing {

// The dressing's own fixed sequence: the same seed as the horizon's gives other numbers.
class Sequence : public FixedSequence {
 public:
  explicit Sequence(uint32_t seed) : FixedSequence(seed, 7u) {}
};

inline constexpr float kFieldWidth = 60.0f;  // m; ground at least this wide is the open field

// Metres in the horizontal plane from the point to the nearest riding surface (track slabs and
// ramps, not the open field), the autopilot's line and the gameplay volumes on the track;
// negative inside one of them.
float clearance(const LevelFile& level, const dl::Vec3& point);

// Height of the open field under the point, if there is field there.
std::optional<float> fieldHeight(const LevelFile& level, const dl::Vec3& point);

// Half the width of the track slab under the point (the narrowest there), or `fallback`.
float trackHalfWidth(const LevelFile& level, const dl::Vec3& point, float fallback);

// A spectator standing at `feet`, shoulders along `yaw` (degrees), facing the track.
void addSpectator(MeshBuilder& mesh, const dl::Vec3& feet, float yaw, Sequence& s);
// A board of a crowd fence, `length` m long, its middle on the ground at `foot`.
void addFenceBoard(MeshBuilder& mesh, const dl::Vec3& foot, float yaw, float length,
                   const dl::Color& color);
// A banner on two poles, its middle on the ground at `foot`, the board along `yaw`.
void addBanner(MeshBuilder& mesh, const dl::Vec3& foot, float yaw, const dl::Color& board,
               const dl::Color& band);

// Puddles on flat stretches of the track, for a level in the rain (empty without a line).
dl::MeshPtr puddles(const LevelFile& level);

// Two triangles over the corners a, b, c, d in turn, each wound clockwise seen from above (the
// way up-facing ground is), whichever way round the corners are given.
void addGroundQuad(dl::Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d);

// Meshes laid on the ground, cut into square cells of the level so that only the cells in view
// are drawn (a level-wide blended mesh had every one of its triangles set up every frame).
class CellMeshes {
 public:
  explicit CellMeshes(float cell = 48.0f) : cell_(cell) {}
  dl::Mesh& at(const dl::Vec3& point);
  // The cells that hold triangles, their bounds worked out.
  std::vector<dl::MeshPtr> finish();

 private:
  float cell_;
  std::map<std::pair<int, int>, dl::MeshPtr> cells_;
};

struct GroundVertex {
  dl::Vec3 position{0};
  dl::Vec2 uv{0};
  dl::Color color;
};

// A strip of cross-sections of three points each, facing up, joined section to section until
// broken, in the cell of each section's first point (a section that crosses into another cell
// is laid there again, so the strip runs on unbroken).
class GroundStrip {
 public:
  explicit GroundStrip(CellMeshes& cells) : cells_(cells) {}
  void section(const std::array<GroundVertex, 3>& points);
  void breakStrip() { open_ = false; }

 private:
  CellMeshes& cells_;
  dl::Mesh* mesh_ = nullptr;
  std::array<GroundVertex, 3> last_{};
  uint32_t previous_ = 0;
  bool open_ = false;
};

// Ragged strips of each track look's ground spilled over the open field beside the slabs that
// lie on it, by the look they take, in cells (none where no track lies on a field).
std::vector<std::pair<std::string, dl::MeshPtr>> verges(const LevelFile& level);

// Foam on the water along the foot of every slab that stands in it, in cells (none without
// water).
std::vector<dl::MeshPtr> shoreFoam(const LevelFile& level);

// A fading sign over the lip of each stunt ramp (its own object, not in the dressing's mesh).
void stuntSigns(Context& c);

}  // namespace game::level_build::dressing
