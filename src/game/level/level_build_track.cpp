// Ground slabs with their guard rails, and ramps with striped edges and, on stunt ramps, the
// slow-motion volume past the lip.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "game/level/level_build_parts.h"
#include "game/level/level_geometry.h"
#include "game/level/level_meshes.h"
#include "game/level/level_tags.h"
#include "game/level/track_look.h"

namespace game::level_build {
namespace {

constexpr float kRailHeight = 0.9f;   // m, of the barrier boards
constexpr float kPostSpacing = 3.0f;  // m

// A barrier of boards on posts along one long edge of a slab (slab-local x = side).
void guardRail(Context& c, dl::GameObject& slab, const SlabFrame& f, float side) {
  float x = side * (f.size.x * 0.5f - 0.1f);
  float top = f.size.y * 0.5f;
  dl::GameObject& rail =
      object(c, "GuardRail", {x, top + kRailHeight * 0.5f, 0}, kNoTurn, &slab.transform());
  rail.setTag("Untagged");
  solid(rail, {0.2f, kRailHeight, f.size.z});
  MeshBuilder boards;
  boards.addBox({0.08f, 0.5f, f.size.z}, {0, 0.1f, 0});
  look(rail, boards.finish(), track_look::material("redwhite"));
  MeshBuilder posts;
  int count = std::max(2, static_cast<int>(f.size.z / kPostSpacing) + 1);
  for (int i = 0; i < count; ++i) {
    float z = -f.size.z * 0.5f + f.size.z * static_cast<float>(i) / static_cast<float>(count - 1);
    posts.addBox({0.12f, kRailHeight, 0.12f}, {side * 0.1f, 0, z});
  }
  dl::GameObject& p = object(c, "Posts", {0, 0, 0}, kNoTurn, &rail.transform());
  look(p, posts.finish(), track_look::material("metal"));
}

void ground(Context& c, size_t index, const GroundPiece& g) {
  SlabFrame f = slabFrame(g);
  dl::GameObject& o = object(c, "Ground " + std::to_string(index), f.center, f.rotation);
  o.setTag(g.surface);
  solid(o, f.size);
  look(o, tiledBox(f.size), track_look::material(g.look));
  if (g.fences)
    for (float side : {-1.0f, 1.0f})
      guardRail(c, o, f, side);
}

void ramp(Context& c, size_t index, const Ramp& r) {
  dl::Quat turn = yawRotation(r.yaw);
  dl::Vec3 size{r.width, r.height, r.length};
  dl::Vec3 center = r.position + turn * dl::Vec3(0, r.height * 0.5f, r.length * 0.5f);
  dl::GameObject& o = object(c, "Ramp " + std::to_string(index), center, turn);
  o.setTag(r.surface);
  dl::MeshPtr shape = tiledWedge(size);
  auto& collider = o.addComponent<dl::MeshCollider>();
  collider.vertices = shape->vertices;
  collider.triangles = shape->triangles;
  look(o, shape, track_look::material(r.stunt ? "metal" : "wood"));

  // Yellow and black stripes along both edges of the slope and across the lip.
  float slope = std::sqrt(r.length * r.length + r.height * r.height);
  float angle = std::atan2(r.height, r.length) * dl::Mathf::Rad2Deg;
  dl::Quat tilt = dl::Euler(-angle, 0, 0);
  dl::Vec3 up = tilt * dl::kVecUp;
  MeshBuilder stripes;
  for (float side : {-1.0f, 1.0f})
    stripes.addBox({0.3f, 0.04f, slope},
                   dl::Vec3(side * (r.width * 0.5f - 0.15f), 0, 0) + up * 0.02f, tilt);
  dl::Vec3 lip = dl::Vec3(0, r.height * 0.5f, r.length * 0.5f) - (tilt * dl::kVecForward) * 0.25f;
  stripes.addBox({r.width, 0.04f, 0.5f}, lip + up * 0.02f, tilt);
  dl::GameObject& s = object(c, "Stripes", {0, 0, 0}, kNoTurn, &o.transform());
  look(s, stripes.finish(), track_look::material("stripes"), false);

  if (r.stunt) {
    // Just past the lip, where the bike is in the air.
    dl::Vec3 at = r.position + turn * dl::Vec3(0, r.height + 2.5f, r.length + 3.0f);
    dl::GameObject& v =
        object(c, std::string(level_names::kStunt) + " " + std::to_string(index), at, turn);
    v.setTag(std::string(level_names::kStunt));
    trigger(v, {r.width + 2.0f, 5.0f, 6.0f});
  }
}

}  // namespace

void buildTrack(Context& c) {
  for (size_t i = 0; i < c.level.ground.size(); ++i)
    ground(c, i, c.level.ground[i]);
  for (size_t i = 0; i < c.level.ramps.size(); ++i)
    ramp(c, i, c.level.ramps[i]);
}

}  // namespace game::level_build
