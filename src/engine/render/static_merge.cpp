#include "engine/render/static_merge.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine_services.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_join.h"

namespace dl {
namespace {

// What a batch shares: everything of the material but its colour, plus where it is.
struct BatchKey {
  const Texture* texture = nullptr;
  float texST[4] = {};
  bool unlit = false;
  float emission = 0;
  float haze = 1;
  bool water = false;
  bool farScenery = false;
  bool castShadows = true;
  int layer = 0;
  // A colour outside 0..1 cannot ride in 8-bit vertex colours: it stays in the material.
  bool colorInMaterial = false;
  float color[4] = {};
  int cellX = 0, cellZ = 0;
  bool large = false;  // bigger than a cell: batched apart from the small pieces around it

  auto tied() const {
    return std::tie(texture, texST[0], texST[1], texST[2], texST[3], unlit, emission, haze, water,
                    farScenery, castShadows, layer, colorInMaterial, color[0], color[1], color[2],
                    color[3], cellX, cellZ, large);
  }
  bool operator<(const BatchKey& o) const { return tied() < o.tied(); }
};

struct Batch {
  MaterialPtr material;  // the first piece's, copied for the batch
  std::vector<MeshPiece> pieces;
  std::vector<MeshPiece> farPieces;  // each piece's far mesh, or the piece itself
  float farDistance = 0;             // m, the farthest of the pieces' own
  std::vector<MeshRenderer*> renderers;
  bool holdsSplitPart = false;               // must be made: the rest of its piece went elsewhere
  std::vector<std::unique_ptr<Mesh>> parts;  // the cut meshes among its pieces, until joined
};

// A mesh over many cells is cut along the cells when its parts would hold this many triangles
// on average, so the parts out of view are culled (fences round the level, a level-wide crowd
// mesh); a sparse one (far hills) would only add draw calls.
constexpr size_t kSplitTriangles = 32;

// The triangles of `mesh` whose centres (through `placement`) fall in each cell, as meshes of
// their own in the mesh's space.
std::map<std::pair<int, int>, std::unique_ptr<Mesh>> cutByCell(const Mesh& mesh,
                                                               const Mat4& placement, float cell) {
  // Each triangle's cell first, then each cell's part with one vertex map shared by all parts
  // (a map per part, as long as the whole mesh, cost 10 MB at once for a level's ground).
  std::map<std::pair<int, int>, std::vector<size_t>> cells;
  const size_t count = mesh.vertices.size();
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    uint32_t t[3] = {mesh.triangles[i], mesh.triangles[i + 1], mesh.triangles[i + 2]};
    if (t[0] >= count || t[1] >= count || t[2] >= count) continue;
    Vec3 centre =
        Vec3(placement *
             Vec4((mesh.vertices[t[0]] + mesh.vertices[t[1]] + mesh.vertices[t[2]]) / 3.0f, 1));
    cells[{static_cast<int>(std::floor(centre.x / cell)),
           static_cast<int>(std::floor(centre.z / cell))}]
        .push_back(i);
  }
  std::map<std::pair<int, int>, std::unique_ptr<Mesh>> parts;
  std::vector<int64_t> index(count, -1);
  std::vector<uint32_t> used;
  for (const auto& [key, starts] : cells) {
    auto part = std::make_unique<Mesh>();
    used.clear();
    for (size_t i : starts) {
      for (size_t corner = 0; corner < 3; ++corner) {
        const uint32_t v = mesh.triangles[i + corner];
        if (index[v] < 0) {
          index[v] = static_cast<int64_t>(part->vertices.size());
          used.push_back(v);
          part->vertices.push_back(mesh.vertices[v]);
          if (v < mesh.normals.size()) part->normals.push_back(mesh.normals[v]);
          if (v < mesh.uv.size()) part->uv.push_back(mesh.uv[v]);
          if (v < mesh.colors.size()) part->colors.push_back(mesh.colors[v]);
          if (v < mesh.tangents.size()) part->tangents.push_back(mesh.tangents[v]);
        }
        part->triangles.push_back(static_cast<uint32_t>(index[v]));
      }
    }
    for (uint32_t v : used)
      index[v] = -1;
    parts[key] = std::move(part);
  }
  return parts;
}

bool inColorRange(const Color& c) {
  for (float v : {c.r, c.g, c.b, c.a})
    if (v < 0 || v > 1) return false;
  return true;
}

class Merger {
 public:
  Merger(GameObject& root, const StaticMergeOptions& options)
      : options_(options), toRoot_(root.transform().worldToLocal()) {}

  // Walks the objects below the root; a moving, toggled or kept object ends its branch.
  void visit(GameObject& o) {
    if (!o.activeSelf() || o.isDestroyed() || (options_.keep && options_.keep(o))) return;
    for (const auto& c : o.components())
      if (!dynamic_cast<const MeshRenderer*>(c.get()) && !(options_.inert && options_.inert(*c)))
        return;
    for (MeshRenderer* r : o.getComponents<MeshRenderer>())
      take(*r);
    for (Transform* child : o.transform().children())
      visit(child->gameObject());
  }

  std::map<BatchKey, Batch>& batches() { return batches_; }

 private:
  void take(MeshRenderer& r) {
    const Mesh* mesh = r.mesh.get();
    if (!r.enabled() || !mesh || mesh->dynamic || mesh->vertices.empty() ||
        mesh->triangles.size() < 3)
      return;
    static const Material kDefault;
    const Material& m = r.material ? *r.material : kDefault;
    if (m.transparent) return;

    MeshPiece piece;
    piece.mesh = mesh;
    piece.placement = toRoot_ * r.transform().localToWorld();
    piece.vertexColors = m.vertexColors;
    BatchKey key;
    key.texture = m.mainTexture.get();
    key.texST[0] = m.textureScale.x, key.texST[1] = m.textureScale.y;
    key.texST[2] = m.textureOffset.x, key.texST[3] = m.textureOffset.y;
    key.unlit = m.unlit;
    key.emission = m.emission;
    key.haze = m.haze;
    key.water = m.water;
    key.farScenery = m.farScenery;
    key.castShadows = r.castShadows;
    key.layer = r.gameObject().layer();
    key.colorInMaterial = !inColorRange(m.color);
    if (key.colorInMaterial)
      key.color[0] = m.color.r, key.color[1] = m.color.g, key.color[2] = m.color.b,
      key.color[3] = m.color.a;
    else
      piece.tint = m.color;
    // The piece's box in root space places it in a cell.
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& v : mesh->vertices) {
      Vec3 p = Vec3(piece.placement * Vec4(v, 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    Vec3 centre = (lo + hi) * 0.5f;
    float cell = options_.cellSize > 0 ? options_.cellSize : 1e30f;
    key.cellX = static_cast<int>(std::floor(centre.x / cell));
    key.cellZ = static_cast<int>(std::floor(centre.z / cell));
    key.large = std::max(hi.x - lo.x, hi.z - lo.z) > cell;
    if (key.large && mesh->triangles.size() >= 3 * kSplitTriangles) {
      auto parts = cutByCell(*mesh, piece.placement, cell);
      if (parts.size() * kSplitTriangles * 3 > mesh->triangles.size()) {
        add(key, m, piece, farPiece(piece, r), r.farDistance, r);
        return;
      }
      for (auto& [where, part] : parts) {
        BatchKey partKey = key;
        partKey.large = false;
        partKey.cellX = where.first, partKey.cellZ = where.second;
        MeshPiece partPiece = piece;
        partPiece.mesh = part.get();
        Batch& b = add(partKey, m, partPiece, partPiece, 0, r);
        b.holdsSplitPart = true;
        b.parts.push_back(std::move(part));
      }
      return;
    }
    add(key, m, piece, farPiece(piece, r), r.farDistance, r);
  }

  static MeshPiece farPiece(const MeshPiece& piece, const MeshRenderer& r) {
    MeshPiece far = piece;
    if (r.farMesh && !r.farMesh->vertices.empty()) far.mesh = r.farMesh.get();
    return far;
  }

  Batch& add(const BatchKey& key, const Material& m, const MeshPiece& piece, const MeshPiece& far,
             float farDistance, MeshRenderer& r) {
    Batch& b = batches_[key];
    if (!b.material) {
      b.material = std::make_shared<Material>(m);
      b.material->name = m.name + " (joined)";
      b.material->vertexColors = true;
      if (!key.colorInMaterial) b.material->color = Color::white();
    }
    b.pieces.push_back(piece);
    b.farPieces.push_back(far);
    if (far.mesh != piece.mesh) b.farDistance = std::max(b.farDistance, farDistance);
    if (std::find(b.renderers.begin(), b.renderers.end(), &r) == b.renderers.end())
      b.renderers.push_back(&r);
    return b;
  }

  const StaticMergeOptions& options_;
  Mat4 toRoot_;
  std::map<BatchKey, Batch> batches_;
};

}  // namespace

StaticMergeReport mergeStaticMeshes(Engine& engine, GameObject& root,
                                    const StaticMergeOptions& options) {
  Merger merger(root, options);
  // A copy: batches are added under the root below.
  std::vector<Transform*> children = root.transform().children();
  for (Transform* child : children)
    merger.visit(child->gameObject());

  // A lone piece gains nothing from a copy of itself.
  const auto joins = [](const Batch& b) { return b.pieces.size() >= 2 || b.holdsSplitPart; };
  // How many batches still need each renderer's meshes. Once the last of them is joined the
  // renderer lets go of its own (it is destroyed below anyway), so a level's meshes are not held
  // twice over while its batches are made: that was the peak of a ride's memory.
  std::map<MeshRenderer*, int> pending;
  for (auto& [key, batch] : merger.batches())
    if (joins(batch))
      for (MeshRenderer* r : batch.renderers)
        ++pending[r];

  StaticMergeReport report;
  std::set<MeshRenderer*> joined;
  for (auto& [key, batch] : merger.batches()) {
    if (!joins(batch)) continue;
    GameObject& o =
        createObject(engine, "StaticBatch " + std::to_string(report.batches), &root.transform());
    o.setLayer(key.layer);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = joinMeshes(batch.pieces);
    if (batch.farDistance > 0) {
      r.farMesh = joinMeshes(batch.farPieces);
      r.farDistance = batch.farDistance;
    }
    r.material = batch.material;
    r.castShadows = key.castShadows;
    joined.insert(batch.renderers.begin(), batch.renderers.end());
    ++report.batches;
    for (MeshRenderer* source : batch.renderers) {
      if (--pending[source] > 0) continue;
      source->mesh.reset();
      source->farMesh.reset();
    }
    batch.pieces.clear();
    batch.farPieces.clear();
    batch.parts.clear();
  }
  for (MeshRenderer* r : joined) {
    r->setEnabled(false);
    destroy(engine, *r);
  }
  report.renderersJoined = static_cast<int>(joined.size());
  return report;
}

}  // namespace dl
