#pragma once
// Private to the physics module: the one ray query behind PhysicsWorld::raycast and the wheels.
#include "engine/physics/detail/bullet_types.h"

namespace dl::phys {

struct RayQuery {
  unsigned layerMask = 0xffffffffu;
  bool hitTriggers = false;
  const btCollisionObject* ignore = nullptr;  // e.g. the body a wheel hangs from
};

struct RayResult {
  bool hit = false;
  float fraction = 1;  // of the way from `from` to `to`
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};  // unit, facing the ray's origin
  const btCollisionObject* object = nullptr;
  Collider* collider = nullptr;
};

RayResult castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  const RayQuery& query);

// The layer an object (or, for a body, one of its colliders) is on.
int layerOf(const ObjectInfo& info);

}  // namespace dl::phys
