#pragma once
// Private to the physics module: only its .cpp files include this. Conversions between the
// engine's glm types and Bullet's, the collision groups, and what a Bullet collision object
// points back to.
#include <btBulletDynamicsCommon.h>

#include "engine/math/vec.h"

namespace dl {
class Collider;
class RigidBody;
}  // namespace dl

namespace dl::phys {

inline btVector3 bt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion bt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 gl(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat gl(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform pose(const Vec3& p, const Quat& q) {
  return btTransform(bt(q), bt(p));
}

// Broadphase classes. Static solids meet bodies and body triggers; static triggers meet bodies
// only; static-static pairs never form.
enum Group : int {
  kGroupStatic = 1 << 0,
  kGroupBody = 1 << 1,
  kGroupTrigger = 1 << 2,      // trigger without a body
  kGroupBodyTrigger = 1 << 3,  // trigger carried by a body
};
inline constexpr int kMaskStatic = kGroupBody | kGroupBodyTrigger;
inline constexpr int kMaskBody = kGroupStatic | kGroupBody | kGroupTrigger | kGroupBodyTrigger;
inline constexpr int kMaskTrigger = kGroupBody;
inline constexpr int kMaskBodyTrigger = kGroupStatic | kGroupBody;

// The user pointer of every Bullet collision object we create.
enum class Kind : unsigned char { Body, Static, Trigger };
struct ObjectInfo {
  Kind kind = Kind::Static;
  RigidBody* body = nullptr;     // the body (Body), or the body a trigger rides on
  Collider* collider = nullptr;  // the collider (Static, Trigger); bodies map child indices
};

inline const ObjectInfo* infoOf(const btCollisionObject* o) {
  return static_cast<const ObjectInfo*>(o->getUserPointer());
}

}  // namespace dl::phys
