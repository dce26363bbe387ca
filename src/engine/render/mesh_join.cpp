/*
 * Bakes several placed and tinted meshes into one, so that they can be drawn together.
 * joinMeshes() first adds up the sizes and decides on tangents, then append() adds each piece with
 * its vertices moved, its tint multiplied into the vertex colours and its indices shifted. Pieces
 * without a mesh are skipped.
 */
#include "engine/render/mesh_join.h"

#include <glm/geometric.hpp>

namespace dl {
namespace {

Color multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool hasTangents(const MeshPiece& p) {
  return p.mesh && p.mesh->tangents.size() >= p.mesh->vertices.size();
}

void append(Mesh& out, const MeshPiece& piece, bool tangents) {
  const Mesh& m = *piece.mesh;
  const Mat4& at = piece.placement;
  const glm::mat3 turn(at);
  // The cofactor matrix turns normals right under any scale without an inverse; a mirroring
  // placement flips it, as it flips the faces' winding.
  const glm::mat3 cofactor(glm::cross(turn[1], turn[2]), glm::cross(turn[2], turn[0]),
                           glm::cross(turn[0], turn[1]));
  // -1 when the placement mirrors: with scale (-1, 1, 1) the cofactor turns normal (0, 0, 1) into
  // (0, 0, -1), and this factor turns it back.
  const float handed = glm::dot(turn[0], glm::cross(turn[1], turn[2])) < 0 ? -1.0f : 1.0f;
  // Taken before this piece adds a vertex: with 24 already there, its triangle 0, 1, 2 becomes 24,
  // 25, 26.
  const auto base = static_cast<uint32_t>(out.vertices.size());
  const size_t count = m.vertices.size();
  for (size_t i = 0; i < count; ++i) {
    out.vertices.push_back(Vec3(at * Vec4(m.vertices[i], 1)));
    Vec3 n = cofactor * (i < m.normals.size() ? m.normals[i] : kVecUp) * handed;
    float length = glm::length(n);
    out.normals.push_back(length > 1e-12f ? n / length : kVecUp);
    out.uv.push_back(i < m.uv.size() ? m.uv[i] : Vec2(0));
    Color c = piece.vertexColors && i < m.colors.size() ? m.colors[i] : Color::white();
    out.colors.push_back(multiply(c, piece.tint));
    if (tangents) {
      Vec3 t = turn * Vec3(m.tangents[i]);
      float tl = glm::length(t);
      out.tangents.push_back(Vec4(tl > 1e-12f ? t / tl : kVecRight, m.tangents[i].w * handed));
    }
  }
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
    // Tested against this piece alone, since an index past its end could point into the next
    // piece's vertices.
    if (a >= count || b >= count || c >= count) continue;
    out.triangles.insert(out.triangles.end(), {base + a, base + b, base + c});
  }
}

}  // namespace

MeshPtr joinMeshes(const std::vector<MeshPiece>& pieces) {
  auto out = std::make_shared<Mesh>();
  bool tangents = !pieces.empty();
  size_t vertices = 0, indices = 0;
  for (const MeshPiece& p : pieces) {
    if (!p.mesh) continue;
    // One piece without a full set rules tangents out for the whole mesh, which keeps the array
    // either empty or one per vertex.
    tangents = tangents && hasTangents(p);
    vertices += p.mesh->vertices.size();
    indices += p.mesh->triangles.size();
  }
  out->vertices.reserve(vertices);
  out->normals.reserve(vertices);
  out->uv.reserve(vertices);
  out->colors.reserve(vertices);
  if (tangents) out->tangents.reserve(vertices);
  out->triangles.reserve(indices);
  for (const MeshPiece& p : pieces)
    if (p.mesh) append(*out, p, tangents);
  out->recalculateBounds();
  return out;
}

}  // namespace dl
