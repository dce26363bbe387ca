#pragma once
// Every triangle the renderer would draw, as it would look: world positions, the colour of each
// corner (material colour times vertex colour when the material reads them), uvs, normals and the
// material state a draw call must share. sameTriangles() matches two such lists within a small
// tolerance, so two scenes that draw the same compare equal however their meshes are cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"

namespace dl::test {

struct DrawnTriangle {
  // Per corner: position x y z, colour r g b a, uv u v, normal x y z.
  std::array<std::array<float, 12>, 3> corners{};
  float centreX() const { return (corners[0][0] + corners[1][0] + corners[2][0]) / 3; }
};

// Keyed by the material state that must match exactly.
using DrawnTriangles =
    std::map<std::tuple<const void*, float, float, float, float, bool, bool, float>,
             std::vector<DrawnTriangle>>;

inline DrawnTriangles drawnTriangles(Engine& engine) {
  DrawnTriangles out;
  for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>()) {
    if (!r->mesh) continue;
    const Mesh& m = *r->mesh;
    const Material kWhite;
    const Material& mat = r->material ? *r->material : kWhite;
    Mat4 world = r->transform().localToWorld();
    glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));
    auto& list =
        out[{mat.mainTexture.get(), mat.textureScale.x, mat.textureScale.y, mat.textureOffset.x,
             mat.textureOffset.y, mat.unlit, mat.transparent, mat.emission}];
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
      DrawnTriangle t;
      for (size_t k = 0; k < 3; ++k) {
        uint32_t v = m.triangles[i + k];
        Vec3 p = Vec3(world * Vec4(m.vertices[v], 1));
        Color c = mat.vertexColors && v < m.colors.size() ? m.colors[v] : Color::white();
        Vec2 uv = v < m.uv.size() ? m.uv[v] : Vec2(0);
        Vec3 n = glm::normalize(normals * (v < m.normals.size() ? m.normals[v] : kVecUp));
        t.corners[k] = {p.x,
                        p.y,
                        p.z,
                        c.r * mat.color.r,
                        c.g * mat.color.g,
                        c.b * mat.color.b,
                        c.a * mat.color.a,
                        uv.x,
                        uv.y,
                        n.x,
                        n.y,
                        n.z};
      }
      list.push_back(t);
    }
  }
  for (auto& [key, list] : out)
    std::sort(list.begin(), list.end(), [](const DrawnTriangle& a, const DrawnTriangle& b) {
      return a.centreX() < b.centreX();
    });
  return out;
}

// Every triangle of `a` has its own match in `b` (same corners in the same order, so the same
// facing), and there are as many of each.
inline ::testing::AssertionResult sameTriangles(const DrawnTriangles& a, const DrawnTriangles& b,
                                                float tolerance = 2e-3f) {
  size_t total = 0, missing = 0;
  for (const auto& [key, listA] : a) {
    auto it = b.find(key);
    if (it == b.end()) {
      missing += listA.size();
      continue;
    }
    const std::vector<DrawnTriangle>& listB = it->second;
    if (listB.size() != listA.size())
      return ::testing::AssertionFailure()
             << "a look (texture " << std::get<0>(key) << ", emission " << std::get<7>(key)
             << ") draws " << listA.size() << " triangles before and " << listB.size() << " after";
    std::vector<bool> used(listB.size(), false);
    auto close = [&](const DrawnTriangle& x, const DrawnTriangle& y) {
      for (size_t k = 0; k < 3; ++k)
        for (size_t j = 0; j < 12; ++j)
          if (std::abs(x.corners[k][j] - y.corners[k][j]) > tolerance) return false;
      return true;
    };
    size_t from = 0;
    for (const DrawnTriangle& t : listA) {
      ++total;
      while (from < listB.size() && listB[from].centreX() < t.centreX() - 2 * tolerance)
        ++from;
      bool found = false;
      for (size_t j = from; j < listB.size() && listB[j].centreX() <= t.centreX() + 2 * tolerance;
           ++j)
        if (!used[j] && close(t, listB[j])) {
          used[j] = found = true;
          break;
        }
      missing += !found;
    }
  }
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << a.size() << " looks before, " << b.size() << " after";
  if (missing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << missing << " of " << total << " triangles lost or moved";
}

}  // namespace dl::test
