// Ray queries: Bullet's broadphase finds the candidates, and boxes and spheres are intersected
// exactly here. Bullet's own convex ray test iterates and lands millimetres off on a box (its
// exact GJK variant costs half as much again), and a stiff suspension turns millimetres into
// jitter. Other shapes (meshes, capsules) go through Bullet's single-object ray test.
#include "engine/physics/detail/ray_query.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/body_impl.h"

namespace dl::phys {
namespace {

struct Hit {
  float t = 1;  // fraction of the ray
  btVector3 normal{0, 1, 0};
  int child = -1;
};

// A ray that starts inside a shape hits it at once, facing back along the ray (a wheel whose
// anchor sank into the ground is pushed out rather than let through).
bool startsInside(const btVector3& delta, Hit& best) {
  best.t = 0;
  best.normal = delta.fuzzyZero() ? btVector3(0, 1, 0) : -delta.normalized();
  return true;
}

// Slab test in the box's frame: the entry face.
bool rayBox(const btBoxShape& box, const btTransform& frame, const btVector3& from,
            const btVector3& delta, Hit& best) {
  const btMatrix3x3& basis = frame.getBasis();
  const btVector3 o = (from - frame.getOrigin()) * basis;  // basis^T (from - centre)
  const btVector3 d = delta * basis;
  const btVector3 half = box.getHalfExtentsWithMargin();
  float enter = -1e30f, exit = 1e30f;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t0 = (-half[i] - o[i]) * inv, t1 = (half[i] - o[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (exit < 0 || enter >= best.t) return false;  // behind or farther
  if (enter <= 0 || axis < 0) return startsInside(delta, best);
  best.t = enter;
  best.normal = basis.getColumn(axis) * (d[axis] > 0 ? -1.0f : 1.0f);
  return true;
}

bool raySphere(const btSphereShape& sphere, const btTransform& frame, const btVector3& from,
               const btVector3& delta, Hit& best) {
  const btVector3 o = from - frame.getOrigin();
  const float r = sphere.getRadius();
  const float a = delta.length2();
  const float b = o.dot(delta);
  const float c = o.length2() - r * r;
  if (a <= 0) return false;
  if (c <= 0) return startsInside(delta, best);
  const float disc = b * b - a * c;
  if (disc < 0) return false;
  const float t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t >= best.t) return false;
  best.t = t;
  best.normal = (o + delta * t) / r;
  return true;
}

struct ClosestOne : btCollisionWorld::RayResultCallback {
  Hit& best;
  explicit ClosestOne(Hit& b) : best(b) { m_closestHitFraction = b.t; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best.t = m_closestHitFraction = r.m_hitFraction;
    best.normal = n.fuzzyZero() ? btVector3(0, 1, 0) : n.normalized();
    return r.m_hitFraction;
  }
};

// One shape of an object; true when it is now the closest hit.
bool rayShape(const btCollisionObject& object, const btCollisionShape& shape,
              const btTransform& frame, const btVector3& from, const btVector3& to, Hit& best) {
  const btVector3 delta = to - from;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return rayBox(static_cast<const btBoxShape&>(shape), frame, from, delta, best);
    case SPHERE_SHAPE_PROXYTYPE:
      return raySphere(static_cast<const btSphereShape&>(shape), frame, from, delta, best);
    default: {
      const float before = best.t;
      ClosestOne cb(best);
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to),
                                      const_cast<btCollisionObject*>(&object), &shape, frame, cb);
      return best.t < before;
    }
  }
}

struct Broadphase : btBroadphaseRayCallback {
  const RayQuery& query;
  btVector3 from, to;
  RayResult result;
  Hit best;

  Broadphase(const RayQuery& q, const btVector3& f, const btVector3& t) : query(q), from(f), to(t) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  // How far along the ray a box may start and still hold a nearer hit than the best so far
  // (a millimetre over, so that rounding never drops one).
  btScalar reach() const { return best.t * m_lambda_max + 1e-3f; }

  bool layerAllowed(const Collider& c) const {
    return (query.layerMask >> (c.gameObject().layer() & 31)) & 1u;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == query.ignore) return true;
    const ObjectInfo* info = infoOf(o);
    if (!info) return true;
    if (info->kind == Kind::Trigger && !query.hitTriggers) return true;
    const btCollisionShape& shape = *o->getCollisionShape();
    if (info->kind != Kind::Body) {
      if (!layerAllowed(*info->collider)) return true;
      if (rayShape(*o, shape, o->getWorldTransform(), from, to, best)) take(o, info->collider);
      return true;
    }
    // A body: each collider of its compound, on its own layer.
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    const auto& children = info->body->impl()->children;
    const int n = std::min(compound.getNumChildShapes(), static_cast<int>(children.size()));
    for (int i = 0; i < n; ++i) {
      Collider* c = children[static_cast<size_t>(i)];
      if (!layerAllowed(*c)) continue;
      btTransform frame = o->getWorldTransform() * compound.getChildTransform(i);
      if (rayShape(*o, *compound.getChildShape(i), frame, from, to, best)) take(o, c);
    }
    return true;
  }

  void take(const btCollisionObject* o, Collider* c) {
    result.hit = true;
    result.fraction = best.t;
    result.normal = best.normal;
    result.object = o;
    result.collider = c;
  }
};

// The broadphase's boxes along the ray, walked here rather than by Bullet: its thread-safe build
// takes a fresh stack from the heap for every ray, and it keeps opening boxes beyond the nearest
// hit found so far. Boxes are opened in Bullet's own order, so ties go the same way.
void walk(const btDbvt& tree, Broadphase& cb) {
  if (!tree.m_root) return;
  thread_local std::vector<const btDbvtNode*> stack;
  stack.clear();
  stack.push_back(tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
    btScalar enter = 1;
    if (!btRayAabb2(cb.from, cb.m_rayDirectionInverse, cb.m_signs, bounds, enter, 0, cb.reach()))
      continue;
    if (node->isinternal()) {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    } else {
      cb.process(static_cast<const btBroadphaseProxy*>(node->data));
    }
  }
}

}  // namespace

int layerOf(const ObjectInfo& info) {
  if (info.kind == Kind::Body) return info.body->gameObject().layer() & 31;
  return info.collider->gameObject().layer() & 31;
}

RayResult castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  const RayQuery& query) {
  Broadphase cb(query, from, to);
  // Every world here is made on a dynamic tree broadphase (world_impl.h).
  const auto& broadphase = static_cast<const btDbvtBroadphase&>(*world.getBroadphase());
  walk(broadphase.m_sets[0], cb);  // moving objects
  walk(broadphase.m_sets[1], cb);  // objects at rest
  if (cb.result.hit) cb.result.point = from.lerp(to, cb.result.fraction);
  return cb.result;
}

}  // namespace dl::phys
