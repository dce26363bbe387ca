#pragma once
// Private to the physics module: the Bullet side of a collider.
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/detail/bullet_types.h"

namespace dl {

class PhysicsWorld;

struct Collider::Impl {
  std::unique_ptr<btCollisionShape> shape;
  // Triangle data that a mesh shape reads in place.
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  // Own collision object of a static collider or of a trigger; null when the shape is a child
  // of a body's compound.
  std::unique_ptr<btCollisionObject> object;
  phys::ObjectInfo info;
  PhysicsWorld* world = nullptr;  // set while registered
  RigidBody* body = nullptr;      // the body it belongs to (compound child or riding trigger)
  int childIndex = -1;            // index in the body's compound
  uint64_t syncedChanges = 0;     // static: the change count; on a body: count minus the body's
  Vec3 scale{1};                  // the world scale the shape was built with
  bool registered = false;

  static Impl& of(Collider& c);  // creates the backend state on first use
  // The collider's object leaves or joins the world (setTrigger, shapeChanged).
  static void reregister(Collider& c);
};

namespace phys {

// Builds the shape of `c` at world scale `scale`; null when there is nothing to build.
std::unique_ptr<btCollisionShape> buildShape(Collider& c, const Vec3& scale, Collider::Impl& impl);
// Where the shape sits: its object's world pose with the collider's centre offset.
void shapeWorldPose(const Collider& c, Vec3& pos, Quat& rot);
bool isMesh(const Collider& c);

}  // namespace phys
}  // namespace dl
