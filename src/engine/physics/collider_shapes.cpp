// Bullet shapes for the collider kinds. Scale is baked into the dimensions (shapes are rebuilt
// when the world scale changes), so a shape never carries Bullet's local scaling.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/detail/collider_impl.h"

namespace dl::phys {
namespace {

constexpr float kDefaultMargin = 0.04f;  // m, Bullet's usual collision margin

float maxAbs(const Vec3& s) {
  return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

Vec3 centerOf(const Collider& c) {
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) return b->center;
  if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return s->center;
  if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) return k->center;
  return Vec3(0);
}

}  // namespace

bool isMesh(const Collider& c) {
  return dynamic_cast<const MeshCollider*>(&c) != nullptr;
}

void shapeWorldPose(const Collider& c, Vec3& pos, Quat& rot) {
  const Transform& t = c.transform();
  pos = t.transformPoint(centerOf(c));
  rot = t.rotation();
}

std::unique_ptr<btCollisionShape> buildShape(Collider& c, const Vec3& scale, Collider::Impl& impl) {
  const Vec3 s = glm::abs(scale);
  if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
    Vec3 half = glm::max(glm::abs(b->size) * s * 0.5f, Vec3(1e-4f));
    auto shape = std::make_unique<btBoxShape>(bt(half));
    // The margin lies inside a box's extents; keep it smaller than thin boxes.
    float minHalf = std::min({half.x, half.y, half.z});
    shape->setMargin(std::min(kDefaultMargin, 0.2f * minHalf));
    return shape;
  }
  if (auto* sp = dynamic_cast<SphereCollider*>(&c)) {
    return std::make_unique<btSphereShape>(std::max(1e-4f, sp->radius * maxAbs(s)));
  }
  if (auto* k = dynamic_cast<CapsuleCollider*>(&c)) {
    float r = std::max(1e-4f, k->radius * std::max(s.x, s.z));
    float h = std::max(0.0f, k->height * s.y - 2.0f * r);  // Bullet: length of the straight part
    return std::make_unique<btCapsuleShape>(r, h);
  }
  if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
    size_t triangles = m->triangles.size() / 3;
    if (triangles == 0 || m->vertices.empty()) return nullptr;
    impl.meshVertices.clear();
    impl.meshVertices.reserve(m->vertices.size());
    for (const Vec3& v : m->vertices)
      impl.meshVertices.push_back(bt(v * scale));
    impl.meshIndices.clear();
    impl.meshIndices.reserve(triangles * 3);
    for (size_t i = 0; i < triangles * 3; ++i) {
      uint32_t idx = m->triangles[i];
      impl.meshIndices.push_back(idx < m->vertices.size() ? static_cast<int>(idx) : 0);
    }
    impl.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles), impl.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(impl.meshVertices.size()),
        reinterpret_cast<btScalar*>(impl.meshVertices.data()), static_cast<int>(sizeof(btVector3)));
    return std::make_unique<btBvhTriangleMeshShape>(impl.meshArray.get(), true);
  }
  return nullptr;
}

}  // namespace dl::phys
