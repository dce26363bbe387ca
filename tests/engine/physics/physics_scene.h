#pragma once
// Small scenes for the physics tests: static boxes, dynamic boxes and a two-wheeled body.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"

namespace dl::test {

inline constexpr float kG = 9.81f;

// A static box whose top face is at `top` (before rotation about its centre).
inline BoxCollider& staticBox(Engine& e, const Vec3& center, const Vec3& size,
                              const Quat& rotation = Quat(1, 0, 0, 0),
                              const std::string& name = "Ground") {
  GameObject& o = e.createObject(name);
  o.transform().setPositionAndRotation(center, rotation);
  auto& box = o.addComponent<BoxCollider>();
  box.setSize(size);
  return box;
}

inline BoxCollider& flatGround(Engine& e) {
  return staticBox(e, {0, -0.5f, 0}, {200, 1, 200});
}

inline RigidBody& dynamicBox(Engine& e, const Vec3& pos, const Vec3& size, float mass,
                             const std::string& name = "Box") {
  GameObject& o = e.createObject(name);
  o.transform().setPosition(pos);
  o.addComponent<BoxCollider>().setSize(size);
  auto& rb = o.addComponent<RigidBody>();
  rb.setMass(mass);
  return rb;
}

// A 150 kg box body on two wheels at z = ±0.7 m, rolling along +z with its roll locked.
struct TwoWheeler {
  static constexpr float kMass = 150;
  static constexpr float kRadius = 0.35f;
  static constexpr float kTravel = 0.3f;
  static constexpr float kSpring = 35000;
  static constexpr float kWheelMass = 20;
  static constexpr float kAnchorY = -0.1f;  // wheel anchors below the body's origin
  static constexpr float kWheelZ = 0.7f;

  GameObject* root = nullptr;
  RigidBody* body = nullptr;
  WheelCollider* front = nullptr;
  WheelCollider* rear = nullptr;

  static float inertia() { return 0.5f * kWheelMass * kRadius * kRadius; }
  // Height of the body's origin above flat ground when both springs are compressed by x.
  static float heightAt(float x) { return kRadius + kTravel - kAnchorY - x; }

  TwoWheeler(Engine& e, const Vec3& pos, const Quat& rot = Quat(1, 0, 0, 0)) {
    root = &e.createObject("Bike");
    root->transform().setPositionAndRotation(pos, rot);
    root->addComponent<BoxCollider>().setSize({0.4f, 0.4f, 1.4f});
    body = &root->addComponent<RigidBody>();
    body->setMass(kMass);
    body->setConstraints(kFreezeRotationZ);
    front = &wheel(e, "Front", kWheelZ);
    rear = &wheel(e, "Rear", -kWheelZ);
  }

  WheelCollider& wheel(Engine& e, const std::string& name, float z) {
    GameObject& o = e.createObject(name, &root->transform());
    o.transform().setLocalPosition({0, kAnchorY, z});
    auto& w = o.addComponent<WheelCollider>();
    w.radius = kRadius;
    w.suspensionDistance = kTravel;
    w.mass = kWheelMass;
    w.suspensionSpring.spring = kSpring;
    w.suspensionSpring.damper = 4500;
    return w;
  }

  Vec3 position() const { return body->position(); }
  float speed() const { return glm::length(body->velocity()); }
};

}  // namespace dl::test
