#pragma once
// The physics world of one engine: stepped once per fixed step (0.02 s), gravity (0, -9.81, 0).
// Trigger enter/leave events are collected during the step and dispatched after it, to
// components on the trigger's object and on the entering body's object.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/math/vec.h"

namespace dl {

class Collider;
class WheelCollider;
class Engine;

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
  Collider* collider = nullptr;
};

// Running totals of the physics steps, for profiling overlays and benchmarks.
struct PhysicsStats {
  uint64_t steps = 0;
  double stepSeconds = 0;   // s, whole physics steps (sync, wheels, Bullet, triggers)
  double wheelSeconds = 0;  // s, the wheel solves inside them
  uint64_t triggerEvents = 0;
};

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  static constexpr unsigned kAllLayers = 0xffffffffu;
  Vec3 gravity() const;
  void setGravity(const Vec3& g);
  // Nearest hit along the ray within maxDistance on layers in layerMask; triggers are ignored
  // unless hitTriggers.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    unsigned layerMask = kAllLayers,
                                    bool hitTriggers = false) const;

  // Layer collision matrix: by default every layer collides with every layer. Set it before
  // the colliders of those layers are created (existing pairs keep their state).
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool layerCollides(int layerA, int layerB) const;
  unsigned collisionMask(int layer) const;  // the layers that `layer` collides with

  // The live wheels, in the order they were switched on.
  const std::vector<WheelCollider*>& wheels() const;

  void physicsStep(float dt) override;
  void sceneUnloading() override;
  const PhysicsStats& stats() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
