/*
 * Makes the meshes of level pieces and keeps one per shape and size, so equal pieces share it. A
 * shape is built at its first request and comes from the cache afterwards. Round shapes also
 * register a coarse form, which farMeshOf finds by the address of the fine mesh. MeshBuilder
 * instead merges placed parts into a new mesh that belongs to no cache.
 */
#include "game/level/level_meshes.h"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/render/primitives.h"

namespace game {
namespace {

using Key = std::tuple<int, float, float, float>;

template <class F>
dl::MeshPtr shared(const Key& key, F&& make) {
  // The first number of the key separates the shapes, so a box and a wedge of equal size do not
  // mix. Callers get the cached mesh itself, and a change to it would show on every piece that
  // uses it.
  static std::map<Key, dl::MeshPtr> cache;
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Runs with the lock held, so make must not call shared() again: std::mutex is not recursive.
  // withFarForm may be called because it takes a different mutex.
  dl::MeshPtr mesh = make();
  cache.emplace(key, mesh);
  return mesh;
}

// Round shapes and their coarse forms, by the fine one.
std::map<const dl::Mesh*, dl::MeshPtr>& farForms() {
  // Plain addresses work as keys because the cache in shared() keeps each fine mesh alive, so its
  // address is not reused.
  static std::map<const dl::Mesh*, dl::MeshPtr> forms;
  return forms;
}
std::mutex& farLock() {
  static std::mutex m;
  return m;
}

dl::MeshPtr withFarForm(dl::MeshPtr fine, const dl::MeshPtr& coarse) {
  std::lock_guard<std::mutex> guard(farLock());
  farForms().emplace(fine.get(), coarse);
  return fine;
}

}  // namespace

dl::MeshPtr farMeshOf(const dl::MeshPtr& mesh) {
  std::lock_guard<std::mutex> guard(farLock());
  auto it = farForms().find(mesh.get());
  return it == farForms().end() ? nullptr : it->second;
}

void useMetreUVs(dl::Mesh& mesh) {
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const dl::Vec3& p = mesh.vertices[i];
    // The largest part of the normal picks the axis to project along, with ties going to y, then
    // x. A slope rising 1 in 2 has its normal mostly along y and takes x and z.
    dl::Vec3 n = glm::abs(mesh.normals[i]);
    if (n.y >= n.x && n.y >= n.z)
      mesh.uv[i] = {p.x, p.z};
    else if (n.x >= n.z)
      mesh.uv[i] = {p.z, p.y};
    else
      mesh.uv[i] = {p.x, p.y};
  }
  // Tangents depend on the texture coordinates, so they have to follow the change above.
  dl::computeTangents(mesh);
  mesh.markChanged();
}

void MeshBuilder::add(const dl::Mesh& part, const dl::Vec3& position, const dl::Quat& rotation,
                      const dl::Color& color) {
  dl::Mesh& m = *mesh_;
  // Taken before anything is appended, because the part's indices count from 0. With 24 vertices
  // present, its index 3 becomes 27.
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (size_t i = 0; i < part.vertices.size(); ++i) {
    m.vertices.push_back(position + rotation * part.vertices[i]);
    m.normals.push_back(rotation * part.normals[i]);
    // A part without texture coordinates gets zeros, which keeps uv as long as vertices.
    m.uv.push_back(i < part.uv.size() ? part.uv[i] : dl::Vec2(0));
    m.colors.push_back(color);
  }
  for (uint32_t t : part.triangles)
    m.triangles.push_back(base + t);
}

void MeshBuilder::addBox(const dl::Vec3& size, const dl::Vec3& position, const dl::Quat& rotation,
                         const dl::Color& color) {
  add(*tiledBox(size), position, rotation, color);
}

dl::MeshPtr MeshBuilder::finish() {
  dl::MeshPtr out = mesh_;
  dl::computeTangents(*out);
  out->recalculateBounds();
  // Later add() calls fill a new mesh, so the one handed out stays as it is and the builder can be
  // used again.
  mesh_ = std::make_shared<dl::Mesh>();
  return out;
}

dl::MeshPtr tiledBox(const dl::Vec3& size) {
  return shared({0, size.x, size.y, size.z}, [&] {
    dl::MeshPtr m = dl::makeBox(size);
    useMetreUVs(*m);
    return m;
  });
}

dl::MeshPtr tiledWedge(const dl::Vec3& size) {
  return shared({1, size.x, size.y, size.z}, [&] {
    dl::MeshPtr m = dl::makeWedge(size);
    useMetreUVs(*m);
    return m;
  });
}

dl::MeshPtr cylinderMesh(float radius, float height) {
  return shared({2, radius, height, 0}, [&] {
    return withFarForm(dl::makeCylinder(radius, height, 16), dl::makeCylinder(radius, height, 6));
  });
}

dl::MeshPtr sphereMesh(float radius) {
  return shared({3, radius, 0, 0}, [&] {
    return withFarForm(dl::makeSphere(radius, 16, 10), dl::makeSphere(radius, 8, 6));
  });
}

}  // namespace game
