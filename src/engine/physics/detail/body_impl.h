#pragma once
// Private to the physics module: the Bullet side of a rigid body.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/detail/bullet_types.h"
#include "engine/physics/rigid_body.h"

namespace dl {

class PhysicsWorld;
class WheelCollider;

struct RigidBody::Impl {
  // Bullet's body frame sits at the centre of mass: bodyPose = objectPose * T(com).
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  phys::ObjectInfo info;
  std::vector<Collider*> children;  // parallel to the compound's children
  std::vector<WheelCollider*> wheels;
  PhysicsWorld* world = nullptr;  // set while the body is in the world
  Vec3 com{0};                    // centre of mass the Bullet frame is built on, object-local
  uint64_t syncedChanges = 0;     // the transform's change count at our last sync
  int depth = 0;                  // ancestors of the object, for write-back order
  std::optional<Vec3> movePosition;
  std::optional<Quat> moveRotation;
  uint64_t moveChanges = 0;  // the transform's change count when the move was requested
  bool moved = false;  // a move request was applied this step (a kinematic body writes it back)
  // A kinematic body sleeps from its second step without a move: pairs of it with other
  // sleepers (a prop's pieces inside their static trigger) keep their contacts without being
  // tested again each step. -1: woken, owes one step awake before it may sleep.
  int stillSteps = -1;

  bool inWorld() const { return world != nullptr; }

  // A nested struct may use the body's private state; these are the module's handles on it.
  static Impl& of(RigidBody& rb);  // creates the Bullet body on first use
  // Object pose <-> Bullet centre-of-mass frame.
  btTransform frameFor(const Vec3& objectPos, const Quat& objectRot) const;
  void objectPose(Vec3& pos, Quat& rot) const;
  // Mass, inertia (with the rotation locks) and kinematic flags onto Bullet.
  static void applyMassProps(RigidBody& rb);
  static void applyDamping(RigidBody& rb);
  static void applyGravityFlag(RigidBody& rb, const btVector3& worldGravity);
  // Removes the angular velocity and torque about each locked body axis.
  static void enforceRotationLocks(RigidBody& rb);
  // Keeps a kinematic body awake for at least its next step (it moved, changed shape or joined).
  void wakeKinematic();
  // Counts a kinematic body's step without a move and puts it to sleep at its second.
  void restIfStill();
  // Moves the Bullet body to its object's transform; a kinematic body keeps zero velocity.
  static void teleportToTransform(RigidBody& rb);
  // Rebuilds the Bullet frame around a new centre of mass, keeping the object's pose and the
  // motion of the material points.
  static void applyCenterOfMass(RigidBody& rb);
};

}  // namespace dl
