#pragma once
// Private to the physics module: the Bullet world and the registries of one PhysicsWorld.
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/detail/bullet_types.h"
#include "engine/physics/detail/trigger_tracker.h"
#include "engine/physics/physics_world.h"

namespace dl {

namespace phys {
inline int depthOf(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent())
    ++d;
  return d;
}
}  // namespace phys

class Collider;
class Joint;
class RigidBody;
class Transform;
class WheelCollider;

// Broadphase pair filter: the collision groups, the layer matrix, and no pairs inside one body.
struct PairFilter : btOverlapFilterCallback {
  const unsigned* layerMasks = nullptr;  // 32 entries: the layers each layer collides with
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet's default pools make room for 4096 contact manifolds and as many collision algorithms
// up front (about 4 MB); a ride keeps a few dozen of each. Past the pools it allocates as needed.
inline btDefaultCollisionConstructionInfo smallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;

  btDefaultCollisionConfiguration config{smallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  unsigned layerMasks[32];

  std::vector<RigidBody*> bodies;      // in the world; sorted parents first when !bodiesSorted
  std::vector<Collider*> statics;      // own collision objects without a body (triggers too)
  std::vector<Collider*> riders;       // triggers carried by a body
  std::vector<WheelCollider*> wheels;  // live wheels
  std::vector<Joint*> joints;          // enabled joints, joined or waiting for their bodies
  bool bodiesSorted = true;
  bool wheelsDirty = true;
  TriggerTracker triggers;
  PhysicsStats stats;

  // Registry (world_registry.cpp).
  void addBody(RigidBody& rb);
  void removeBody(RigidBody& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addWheel(WheelCollider& w);
  void removeWheel(WheelCollider& w);
  // Joints (joint_registry.cpp): constraints are made before a step once both bodies are in the
  // world, and dropped when either body leaves it.
  void addJoint(Joint& j);
  void removeJoint(Joint& j);
  void joinWaitingJoints();
  void releaseJointsOf(const RigidBody& rb);
  // Puts a registered collider where it belongs now (another body, or static).
  void reattach(Collider& c);
  // Body in the world nearest up the hierarchy from `t` (itself included), or null.
  static RigidBody* nearestBody(const Transform& t);
  // Re-adds a body so the broadphase sees new flags (kinematic toggle).
  void refreshBody(RigidBody& rb);
  void rebuildCompoundMass(RigidBody& rb);
  // A collider's shape pose in its body's centre-of-mass frame.
  static btTransform childPose(const Collider& c, const RigidBody& body);

  // Sync (world_sync.cpp).
  void syncBeforeStep();
  void syncStatics(std::vector<Collider*>& rebuild);
  void syncBody(RigidBody& rb);
  void syncChildren(RigidBody& rb, std::vector<Collider*>& rebuild);
  void writeBackAfterStep();
  void rebalanceStatics();
  int balancedLeaves = 0;  // objects in the broadphase's tree at rest when it was last built

  void groupWheels();
  void simulateWheels(float dt);

  bool layerCollides(int a, int b) const { return (layerMasks[a & 31] >> (b & 31)) & 1u; }

 private:
  void attach(Collider& c);
  void detach(Collider& c);
};

}  // namespace dl
