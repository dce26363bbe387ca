#include "engine/render/static_merge.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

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
  bool castShadows = true;
  int layer = 0;
  // A colour outside 0..1 cannot ride in 8-bit vertex colours: it stays in the material.
  bool colorInMaterial = false;
  float color[4] = {};
  int cellX = 0, cellZ = 0;
  bool large = false;  // bigger than a cell: batched apart from the small pieces around it

  auto tied() const {
    return std::tie(texture, texST[0], texST[1], texST[2], texST[3], unlit, emission, castShadows,
                    layer, colorInMaterial, color[0], color[1], color[2], color[3], cellX, cellZ,
                    large);
  }
  bool operator<(const BatchKey& o) const { return tied() < o.tied(); }
};

struct Batch {
  MaterialPtr material;  // the first piece's, copied for the batch
  std::vector<MeshPiece> pieces;
  std::vector<MeshRenderer*> renderers;
};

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

    Batch& b = batches_[key];
    if (!b.material) {
      b.material = std::make_shared<Material>(m);
      b.material->name = m.name + " (joined)";
      b.material->vertexColors = true;
      if (!key.colorInMaterial) b.material->color = Color::white();
    }
    b.pieces.push_back(piece);
    b.renderers.push_back(&r);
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

  StaticMergeReport report;
  for (auto& [key, batch] : merger.batches()) {
    // A lone piece gains nothing from a copy of itself.
    if (batch.renderers.size() < 2) continue;
    GameObject& o =
        engine.createObject("StaticBatch " + std::to_string(report.batches), &root.transform());
    o.setLayer(key.layer);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = joinMeshes(batch.pieces);
    r.material = batch.material;
    r.castShadows = key.castShadows;
    for (MeshRenderer* joined : batch.renderers) {
      joined->setEnabled(false);
      engine.destroy(*joined);
    }
    report.renderersJoined += static_cast<int>(batch.renderers.size());
    ++report.batches;
  }
  return report;
}

}  // namespace dl
