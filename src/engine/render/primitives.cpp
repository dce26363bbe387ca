#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dl {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

uint32_t addVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Adds a triangle, ordered so that it winds clockwise seen from the side its normals face.
void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  Vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  Vec3 normal = m.normals[a] + m.normals[b] + m.normals[c];
  if (glm::dot(face, normal) < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

// A flat quad from four corners in order around its edge.
void addQuad(Mesh& m, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3,
             const Vec3& normal) {
  uint32_t a = addVertex(m, p0, normal, {0, 0});
  uint32_t b = addVertex(m, p1, normal, {1, 0});
  uint32_t c = addVertex(m, p2, normal, {1, 1});
  uint32_t d = addVertex(m, p3, normal, {0, 1});
  addTriangle(m, a, b, c);
  addTriangle(m, a, c, d);
}

MeshPtr finish(std::shared_ptr<Mesh> m) {
  computeTangents(*m);
  m->recalculateBounds();
  return m;
}

// A point of a profile revolved around the y axis: distance from the axis, height, and the
// normal's outward and upward parts.
struct ProfilePoint {
  float radius, y, normalOut, normalUp;
};

// Revolves the profile (top to bottom) into rings of `segments`; a ring of radius 0 is a pole
// and its band gets one triangle per segment instead of two.
void lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  int rows = static_cast<int>(profile.size());
  for (int j = 0; j < rows; ++j) {
    const ProfilePoint& p = profile[j];
    float v = rows > 1 ? 1.0f - static_cast<float>(j) / static_cast<float>(rows - 1) : 0.0f;
    for (int i = 0; i <= segments; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(segments);
      float s = std::sin(u * kTau), c = std::cos(u * kTau);
      addVertex(m, {p.radius * s, p.y, p.radius * c},
                glm::normalize(Vec3{p.normalOut * s, p.normalUp, p.normalOut * c}), {u, v});
    }
  }
  auto at = [&](int j, int i) { return base + static_cast<uint32_t>(j * (segments + 1) + i); };
  for (int j = 0; j + 1 < rows; ++j) {
    bool topPole = profile[j].radius <= 0.0f, bottomPole = profile[j + 1].radius <= 0.0f;
    for (int i = 0; i < segments; ++i) {
      if (!topPole) addTriangle(m, at(j, i), at(j, i + 1), at(j + 1, i));
      if (!bottomPole) addTriangle(m, at(j, i + 1), at(j + 1, i + 1), at(j + 1, i));
    }
  }
}

void addCap(Mesh& m, float radius, float y, int segments) {
  Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
  uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    float a = static_cast<float>(i) / static_cast<float>(segments) * kTau;
    float s = std::sin(a), c = std::cos(a);
    addVertex(m, {radius * s, y, radius * c}, n, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
  }
  for (int i = 0; i < segments; ++i)
    addTriangle(m, centre, first + i, first + i + 1);
}

}  // namespace

MeshPtr makeBox(const Vec3& size) {
  auto m = std::make_shared<Mesh>();
  Vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes (u to the right, v up seen from outside).
  struct Face {
    Vec3 n, u, v;
  };
  const Face faces[] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Face& f : faces) {
    Vec3 c = f.n * h, u = f.u * h, v = f.v * h;
    addQuad(*m, c - u - v, c + u - v, c + u + v, c - u + v, f.n);
  }
  return finish(m);
}

MeshPtr makeWedge(const Vec3& size) {
  auto m = std::make_shared<Mesh>();
  Vec3 h = size * 0.5f;
  Vec3 fl{-h.x, -h.y, -h.z}, fr{h.x, -h.y, -h.z};  // front bottom edge, where the slope starts
  Vec3 bl{-h.x, -h.y, h.z}, br{h.x, -h.y, h.z};    // back bottom edge
  Vec3 tl{-h.x, h.y, h.z}, tr{h.x, h.y, h.z};      // back top edge
  Vec3 slope = glm::normalize(Vec3{0, size.z, -size.y});
  addQuad(*m, fl, fr, tr, tl, slope);
  addQuad(*m, fr, fl, bl, br, {0, -1, 0});
  addQuad(*m, br, bl, tl, tr, {0, 0, 1});
  for (float side : {-1.0f, 1.0f}) {
    Vec3 n{side, 0, 0};
    Vec3 a = side < 0 ? fl : fr, b = side < 0 ? bl : br, c = side < 0 ? tl : tr;
    uint32_t ia = addVertex(*m, a, n, {0, 0});
    uint32_t ib = addVertex(*m, b, n, {1, 0});
    uint32_t ic = addVertex(*m, c, n, {1, 1});
    addTriangle(*m, ia, ib, ic);
  }
  return finish(m);
}

MeshPtr makeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  float h = height * 0.5f;
  lathe(*m, {{radius, h, 1, 0}, {radius, -h, 1, 0}}, segments);
  addCap(*m, radius, h, segments);
  addCap(*m, radius, -h, segments);
  return finish(m);
}

MeshPtr makeSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto m = std::make_shared<Mesh>();
  std::vector<ProfilePoint> profile;
  for (int j = 0; j <= rings; ++j) {
    float theta = std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(rings);
    float s = j == 0 || j == rings ? 0.0f : std::sin(theta), c = std::cos(theta);
    profile.push_back({radius * s, radius * c, s, c});
  }
  lathe(*m, profile, segments);
  return finish(m);
}

MeshPtr makeCapsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  int half = std::max(rings / 2, 1);
  float straight = std::max(height * 0.5f - radius, 0.0f);
  auto m = std::make_shared<Mesh>();
  std::vector<ProfilePoint> profile;
  // Top half-sphere down to its equator, then the bottom one from its equator: the band between
  // the two equators is the straight part.
  for (int j = 0; j <= 2 * half + 1; ++j) {
    bool top = j <= half;
    int k = top ? j : j - 1;  // latitude step 0..2·half, the equator twice
    float theta = std::numbers::pi_v<float> * 0.5f * static_cast<float>(k) / half;
    float s = k == 0 || k == 2 * half ? 0.0f : std::sin(theta), c = std::cos(theta);
    profile.push_back({radius * s, radius * c + (top ? straight : -straight), s, c});
  }
  lathe(*m, profile, segments);
  return finish(m);
}

MeshPtr makePlane(const Vec2& size, int subdivisions) {
  subdivisions = std::max(subdivisions, 1);
  auto m = std::make_shared<Mesh>();
  int n = subdivisions;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      Vec2 t{static_cast<float>(i) / n, static_cast<float>(j) / n};
      addVertex(*m, {(t.x - 0.5f) * size.x, 0, (t.y - 0.5f) * size.y}, kVecUp, t);
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      uint32_t a = static_cast<uint32_t>(j * (n + 1) + i), b = a + 1;
      uint32_t c = a + static_cast<uint32_t>(n + 1), d = c + 1;
      addTriangle(*m, a, c, d);
      addTriangle(*m, a, d, b);
    }
  return finish(m);
}

void computeTangents(Mesh& mesh) {
  size_t count = mesh.vertices.size();
  std::vector<Vec3> tan(count, Vec3(0)), bitan(count, Vec3(0));
  bool haveUv = mesh.uv.size() == count;
  if (haveUv) {
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
      if (a >= count || b >= count || c >= count) continue;
      Vec3 e1 = mesh.vertices[b] - mesh.vertices[a], e2 = mesh.vertices[c] - mesh.vertices[a];
      Vec2 d1 = mesh.uv[b] - mesh.uv[a], d2 = mesh.uv[c] - mesh.uv[a];
      float det = d1.x * d2.y - d2.x * d1.y;
      if (std::abs(det) < 1e-12f) continue;
      float r = 1.0f / det;
      Vec3 t = (e1 * d2.y - e2 * d1.y) * r, bt = (e2 * d1.x - e1 * d2.x) * r;
      for (uint32_t v : {a, b, c}) {
        tan[v] += t;
        bitan[v] += bt;
      }
    }
  }
  mesh.tangents.resize(count);
  for (size_t v = 0; v < count; ++v) {
    Vec3 n = v < mesh.normals.size() ? mesh.normals[v] : kVecUp;
    Vec3 t = tan[v] - n * glm::dot(n, tan[v]);  // Gram-Schmidt onto the surface
    if (glm::dot(t, t) < 1e-12f) {
      // No usable uv gradient (poles, missing uvs): any direction along the surface.
      t = glm::cross(std::abs(n.y) < 0.99f ? kVecUp : kVecRight, n);
    }
    t = glm::normalize(t);
    float w = glm::dot(glm::cross(n, t), bitan[v]) < 0.0f ? -1.0f : 1.0f;
    mesh.tangents[v] = Vec4(t, w);
  }
}

}  // namespace dl
