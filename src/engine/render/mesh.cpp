#include "engine/render/mesh.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace dl {

void Mesh::recalculateNormals() {
  // Area-weighted face normals summed per vertex. Triangles wind clockwise seen from the front,
  // so in our left-handed frame cross(b - a, c - a) points out of the front face.
  normals.assign(vertices.size(), Vec3(0));
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : kVecUp;
  }
}

void Mesh::recalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  boundsMin = boundsMax = vertices.front();
  for (const Vec3& v : vertices) {
    boundsMin = glm::min(boundsMin, v);
    boundsMax = glm::max(boundsMax, v);
  }
}

Material& MeshRenderer::ownMaterial() {
  // Copy once: after the first call this renderer is the material's only holder.
  if (!material || ownedMaterial_.lock() != material) {
    material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    ownedMaterial_ = material;
  }
  return *material;
}

}  // namespace dl
