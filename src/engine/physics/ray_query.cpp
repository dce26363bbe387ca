#include "engine/physics/detail/ray_query.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/body_impl.h"

namespace dl::phys {
namespace {

// The collider of a hit: a static or trigger object's own, or the compound child of a body
// (Bullet reports a compound child's index as the triangle index).
Collider* colliderOfHit(const ObjectInfo& info, const btCollisionWorld::LocalShapeInfo* shape) {
  if (info.kind != Kind::Body) return info.collider;
  const auto& children = info.body->impl()->children;
  int index = shape ? shape->m_triangleIndex : -1;
  if (index >= 0 && index < static_cast<int>(children.size()))
    return children[static_cast<size_t>(index)];
  return children.empty() ? nullptr : children.front();
}

// The ray test's normal comes from an iterative cast and leans by up to ~1e-4 rad; on a box or a
// sphere we know the exact one. (A leaning ground normal would push a free wheel sideways.)
btVector3 exactNormal(const btCollisionObject& o, const btCollisionWorld::LocalShapeInfo* info,
                      const btVector3& point, const btVector3& n) {
  const btCollisionShape* shape = o.getCollisionShape();
  btTransform frame = o.getWorldTransform();
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    int index = info ? info->m_triangleIndex : -1;
    if (index < 0 || index >= compound->getNumChildShapes()) return n;
    frame = frame * compound->getChildTransform(index);
    shape = compound->getChildShape(index);
  }
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btMatrix3x3& basis = frame.getBasis();
      btVector3 local = n * basis;  // basis^T n
      int axis = local.absolute().maxAxis();
      return basis.getColumn(axis) * (local[axis] < 0 ? -1.0f : 1.0f);
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      btVector3 out = point - frame.getOrigin();
      return out.fuzzyZero() ? n : out.normalized();
    }
    default:
      return n;
  }
}

struct Callback : btCollisionWorld::RayResultCallback {
  const RayQuery& query;
  RayResult result;
  btVector3 from, to;
  explicit Callback(const RayQuery& q) : query(q) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == query.ignore) return false;
    const ObjectInfo* info = infoOf(o);
    if (!info) return false;
    if (info->kind == Kind::Trigger && !query.hitTriggers) return false;
    // A body's colliders may sit on several layers: those are tested per hit.
    if (info->kind != Kind::Body && !((query.layerMask >> layerOf(*info)) & 1u)) return false;
    return true;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const ObjectInfo* info = infoOf(r.m_collisionObject);
    Collider* c = colliderOfHit(*info, r.m_localShapeInfo);
    if (!c || !((query.layerMask >> (c->gameObject().layer() & 31)) & 1u))
      return m_closestHitFraction;  // not this one: keep looking
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    result.hit = true;
    result.fraction = r.m_hitFraction;
    n = n.fuzzyZero() ? btVector3(0, 1, 0) : n.normalized();
    result.normal =
        exactNormal(*r.m_collisionObject, r.m_localShapeInfo, from.lerp(to, r.m_hitFraction), n);
    result.object = r.m_collisionObject;
    result.collider = c;
    return r.m_hitFraction;
  }
};

}  // namespace

int layerOf(const ObjectInfo& info) {
  if (info.kind == Kind::Body) return info.body->gameObject().layer() & 31;
  return info.collider->gameObject().layer() & 31;
}

RayResult castRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  const RayQuery& query) {
  Callback cb(query);
  cb.from = from;
  cb.to = to;
  // Bullet's default convex ray test is off by millimetres on boxes, which a stiff suspension
  // turns into jitter; the GJK cast is exact to float precision.
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  world.rayTest(from, to, cb);
  if (cb.result.hit) cb.result.point = from.lerp(to, cb.result.fraction);
  return cb.result;
}

}  // namespace dl::phys
