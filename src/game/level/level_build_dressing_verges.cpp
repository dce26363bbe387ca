// Verges: where a track slab lies on the open field, its ground spills out over the field in a
// ragged strip that fades to nothing, so the track does not end in a ruler-straight line. Each
// strip starts under the slab's edge and lies just over the field, in the slab's own texture
// coordinates, so the spilled ground runs on from the track's. Seen only: no collider.
#include <array>
#include <cmath>
#include <map>

#include "engine/math/rotation.h"
#include "game/level/level_build_dressing.h"
#include "game/level/level_geometry.h"

namespace game::level_build::dressing {
namespace {

constexpr float kStep = 2.0f;      // m along an edge between cross-sections
constexpr float kTuck = 0.2f;      // m the strip reaches in under the slab
constexpr float kLift = 0.015f;    // m over the field
constexpr float kMaxStep = 0.3f;   // m: a slab higher than this over the field is not on it
constexpr float kMinReach = 0.7f;  // m out over the field, the least...
constexpr float kMaxReach = 1.8f;  // ...and the most

// The ground a track look spills: roads and yards shed dirt, dirt and sand their own.
std::optional<std::string> spillOf(const std::string& look) {
  if (look == "dirt" || look == "sand" || look == "grass") return look;
  if (look == "asphalt" || look == "concrete") return std::string("dirt");
  return std::nullopt;
}

struct Field {
  float y;
  const GroundPiece* piece;
};

struct Finder {
  const LevelFile& level;
  std::vector<const GroundPiece*> fields;

  std::optional<Field> fieldAt(const dl::Vec3& p) const {
    std::optional<Field> best;
    for (const GroundPiece* g : fields)
      if (auto y = surfaceHeight(*g, p); y && (!best || *y > best->y)) best = Field{*y, g};
    return best;
  }
  // Another riding surface over the field at the point: the strip would lie under it.
  bool covered(const GroundPiece& self, const std::vector<const GroundPiece*>& near,
               const dl::Vec3& p, float fieldY) const {
    for (const GroundPiece* g : near)
      if (g != &self)
        if (auto y = surfaceHeight(*g, p); y && *y > fieldY + 0.01f) return true;
    for (const Ramp& r : level.ramps)
      if (surfaceHeight(r, p)) return true;
    return false;
  }
};

// One edge of a slab in its own frame: from `origin` along `along` for `length` m, `out` the
// way off the slab.
struct Edge {
  dl::Vec3 origin, along, out;
  float length;
};

// Cross-sections along a slab's edge: a row tucked under the slab, one part way out and the
// ragged outer end, all on the field.
class VergeStrip {
 public:
  VergeStrip(CellMeshes& cells, const SlabFrame& f) : strip_(cells), f_(f) {}

  // A cross-section at slab-local point `edge`, the field at height `y`.
  void section(const dl::Vec3& edge, const dl::Vec3& out, float reach, float y, float alpha,
               float shade) {
    const float offsets[3] = {-kTuck, reach * 0.4f, reach};
    const float alphas[3] = {alpha, alpha * 0.75f, 0.0f};
    std::array<GroundVertex, 3> points;
    for (int k = 0; k < 3; ++k) {
      const dl::Vec3 local = edge + out * offsets[k];
      const dl::Vec3 world = f_.center + f_.rotation * local;
      points[k] = {{world.x, y, world.z}, {local.x, local.z}, {shade, shade, shade, alphas[k]}};
    }
    strip_.section(points);
  }
  void breakStrip() { strip_.breakStrip(); }

 private:
  GroundStrip strip_;
  const SlabFrame& f_;
};

bool nearby(const GroundPiece& a, const GroundPiece& b) {
  const dl::Vec3 ca = (a.from + a.to) * 0.5f, cb = (b.from + b.to) * 0.5f;
  const float ra = 0.5f * (glm::length(a.to - a.from) + a.width);
  const float rb = 0.5f * (glm::length(b.to - b.from) + b.width);
  return glm::length(dl::Vec2(ca.x - cb.x, ca.z - cb.z)) < ra + rb + kMaxReach;
}

void vergesOf(const GroundPiece& g, const Finder& find, const std::vector<const GroundPiece*>& near,
              const std::string& spill, CellMeshes& cells, Sequence& s) {
  // A road's verge is trodden, darker dirt; a dirt track's spill is the track's own.
  const float shade = spill == g.look ? 1.0f : 0.7f;
  const SlabFrame f = slabFrame(g);
  const float hw = f.size.x * 0.5f, hl = f.size.z * 0.5f, top = f.size.y * 0.5f;
  const Edge edges[4] = {
      {{-hw, top, -hl}, {0, 0, 1}, {-1, 0, 0}, f.size.z},
      {{hw, top, -hl}, {0, 0, 1}, {1, 0, 0}, f.size.z},
      {{-hw, top, -hl}, {1, 0, 0}, {0, 0, -1}, f.size.x},
      {{-hw, top, hl}, {1, 0, 0}, {0, 0, 1}, f.size.x},
  };
  for (const Edge& e : edges) {
    VergeStrip strip(cells, f);
    const int n = std::max(1, static_cast<int>(std::ceil(e.length / kStep)));
    float reach = 0.5f * (kMinReach + kMaxReach), alpha = 0.85f;
    for (int i = 0; i <= n; ++i) {
      const dl::Vec3 local = e.origin + e.along * (e.length * static_cast<float>(i) / n);
      const dl::Vec3 edgeWorld = f.center + f.rotation * local;
      // Wanders smoothly along the edge rather than jumping section to section.
      reach = 0.6f * reach + 0.4f * (kMinReach + (kMaxReach - kMinReach) * s.next());
      alpha = 0.6f * alpha + 0.4f * (0.7f + 0.28f * s.next());
      const dl::Vec3 nearPoint = f.center + f.rotation * (local + e.out * 0.4f);
      const dl::Vec3 farPoint = f.center + f.rotation * (local + e.out * reach);
      const std::optional<Field> field = find.fieldAt(nearPoint);
      const std::optional<Field> far = find.fieldAt(farPoint);
      const bool onField = field && far && field->piece->look != spill &&
                           field->y <= edgeWorld.y - 0.005f && field->y >= edgeWorld.y - kMaxStep &&
                           std::fabs(far->y - field->y) < 0.05f;
      if (!onField || find.covered(g, near, nearPoint, field->y)) {
        strip.breakStrip();
        continue;
      }
      strip.section(local, e.out, reach, field->y + kLift, alpha,
                    shade * (0.82f + 0.18f * s.next()));
    }
  }
}

}  // namespace

void addGroundQuad(dl::Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  for (const auto& [p, q, r] : {std::array{a, b, c}, std::array{a, c, d}}) {
    const dl::Vec3 &pp = m.vertices[p], &pq = m.vertices[q], &pr = m.vertices[r];
    const float turn = (pq.x - pp.x) * (pr.z - pp.z) - (pq.z - pp.z) * (pr.x - pp.x);
    if (turn > 0)
      m.triangles.insert(m.triangles.end(), {p, r, q});
    else
      m.triangles.insert(m.triangles.end(), {p, q, r});
  }
}

dl::Mesh& CellMeshes::at(const dl::Vec3& point) {
  const std::pair<int, int> key{static_cast<int>(std::floor(point.x / cell_)),
                                static_cast<int>(std::floor(point.z / cell_))};
  dl::MeshPtr& mesh = cells_[key];
  if (!mesh) mesh = std::make_shared<dl::Mesh>();
  return *mesh;
}

std::vector<dl::MeshPtr> CellMeshes::finish() {
  std::vector<dl::MeshPtr> meshes;
  for (auto& [key, mesh] : cells_)
    if (!mesh->triangles.empty()) {
      mesh->recalculateBounds();
      meshes.push_back(mesh);
    }
  return meshes;
}

void GroundStrip::section(const std::array<GroundVertex, 3>& points) {
  dl::Mesh& m = cells_.at(points[0].position);
  auto put = [&m](const std::array<GroundVertex, 3>& row) {
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (const GroundVertex& v : row) {
      m.vertices.push_back(v.position);
      m.normals.push_back({0, 1, 0});
      m.uv.push_back(v.uv);
      m.colors.push_back(v.color);
    }
    return first;
  };
  if (open_ && &m != mesh_) previous_ = put(last_);
  const uint32_t first = put(points);
  if (open_)
    for (uint32_t k = 0; k < 2; ++k)
      addGroundQuad(m, previous_ + k, previous_ + k + 1, first + k + 1, first + k);
  mesh_ = &m;
  last_ = points;
  previous_ = first;
  open_ = true;
}

std::vector<std::pair<std::string, dl::MeshPtr>> verges(const LevelFile& level) {
  Finder find{level, {}};
  for (const GroundPiece& g : level.ground)
    if (g.width >= kFieldWidth) find.fields.push_back(&g);
  std::vector<std::pair<std::string, dl::MeshPtr>> meshes;
  if (find.fields.empty()) return meshes;
  Sequence s(static_cast<uint32_t>(static_cast<int>(level.mode) * 16 + level.level) + 409u);
  std::map<std::string, CellMeshes> byLook;
  for (const GroundPiece& g : level.ground) {
    if (g.width >= kFieldWidth) continue;
    const std::optional<std::string> spill = spillOf(g.look);
    if (!spill) continue;
    std::vector<const GroundPiece*> near;
    for (const GroundPiece& other : level.ground)
      if (other.width < kFieldWidth && nearby(g, other)) near.push_back(&other);
    vergesOf(g, find, near, *spill, byLook[*spill], s);
  }
  for (auto& [look, cells] : byLook)
    for (dl::MeshPtr& mesh : cells.finish())
      meshes.emplace_back(look, mesh);
  return meshes;
}

}  // namespace game::level_build::dressing
