// Our wheel colliders against Bullet's own ray-cast vehicle, side by side: the same ground, the
// same 150 kg box body on two wheels 1.4 m apart (roll locked), the same drive. Each iteration
// runs one fixed ride of 250 steps in both worlds: settle 1 s, rear drive 2 s, brake 2 s. Only
// the wheel work is timed on each side (our wheel solve; btRaycastVehicle::updateVehicle, called
// right before the step as our wheels are). Counters give the cost per wheel per step of each,
// their ratio, the whole physics steps, and a hash of each side's final state in the label, so a
// faster run that rides differently shows.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;   // s
constexpr int kSteps = 250;      // one ride
constexpr int kDriveFrom = 50;   // step where the rear drive starts
constexpr int kBrakeFrom = 150;  // step where both brakes start
constexpr int kWheels = 2;
constexpr float kMass = 150;       // kg
constexpr float kRadius = 0.35f;   // m
constexpr float kTravel = 0.3f;    // m
constexpr float kSpring = 35000;   // N/m
constexpr float kDamper = 4500;    // N s/m
constexpr float kDrive = 100;      // N m at the rear wheel
constexpr float kBrake = 600;      // N m at each wheel
constexpr float kStartY = 0.729f;  // m, about the resting height

// FNV-1a over the bits of some floats.
struct Hash {
  uint32_t value = 2166136261u;
  void add(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      value ^= (bits >> (8 * i)) & 0xffu;
      value *= 16777619u;
    }
  }
};

struct Timing {
  double wheelSeconds = 0;
  double stepSeconds = 0;
  uint32_t hash = 0;
};

// ---------------------------------------------------------------- our wheels

Timing rideOurs() {
  dl::Engine engine;
  dl::GameObject& ground = engine.createObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<dl::BoxCollider>().setSize({200, 1, 200});
  dl::GameObject& bike = engine.createObject("Bike");
  bike.transform().setPosition({0, kStartY, 0});
  bike.addComponent<dl::BoxCollider>().setSize({0.4f, 0.4f, 1.4f});
  auto& body = bike.addComponent<dl::RigidBody>();
  body.setMass(kMass);
  body.setConstraints(dl::kFreezeRotationZ);
  dl::WheelCollider* wheels[kWheels];
  for (int i = 0; i < kWheels; ++i) {
    dl::GameObject& o = engine.createObject(i == 0 ? "Front" : "Rear", &bike.transform());
    o.transform().setLocalPosition({0, -0.1f, i == 0 ? 0.7f : -0.7f});
    auto& w = o.addComponent<dl::WheelCollider>();
    w.radius = kRadius;
    w.suspensionDistance = kTravel;
    w.suspensionSpring.spring = kSpring;
    w.suspensionSpring.damper = kDamper;
    wheels[i] = &w;
  }
  dl::PhysicsWorld& world = engine.system<dl::PhysicsWorld>();
  const dl::PhysicsStats before = world.stats();
  for (int step = 0; step < kSteps; ++step) {
    if (step == kDriveFrom) wheels[1]->motorTorque = kDrive;
    if (step == kBrakeFrom) {
      wheels[1]->motorTorque = 0;
      wheels[0]->brakeTorque = wheels[1]->brakeTorque = kBrake;
    }
    engine.step(kStep);
  }
  Timing t;
  t.wheelSeconds = world.stats().wheelSeconds - before.wheelSeconds;
  t.stepSeconds = world.stats().stepSeconds - before.stepSeconds;
  Hash h;
  for (float f : {body.position().x, body.position().y, body.position().z, wheels[0]->rpm(),
                  wheels[1]->compression()})
    h.add(f);
  t.hash = h.value;
  return t;
}

// ---------------------------------------------------------------- Bullet's vehicle

Timing rideBullet() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  // Its ray caster only takes rigid bodies as ground: a static one.
  btBoxShape groundShape(btVector3(100, 0.5f, 100));
  btRigidBody ground(0, nullptr, &groundShape);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&ground);

  btBoxShape boxShape(btVector3(0.2f, 0.2f, 0.7f));
  btCompoundShape chassisShape;
  chassisShape.addChildShape(btTransform::getIdentity(), &boxShape);
  btVector3 inertia;
  chassisShape.calculateLocalInertia(kMass, inertia);
  btRigidBody chassis(kMass, nullptr, &chassisShape, inertia);
  chassis.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, kStartY, 0)));
  chassis.setAngularFactor(btVector3(1, 1, 0));  // roll locked (it rides along world z)
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);

  // Its spring and damper are per unit of chassis mass.
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = kSpring / kMass;
  tuning.m_suspensionCompression = kDamper / kMass;
  tuning.m_suspensionDamping = kDamper / kMass;
  tuning.m_maxSuspensionTravelCm = kTravel * 100;
  tuning.m_frictionSlip = 1.0f;
  tuning.m_maxSuspensionForce = 1e5f;
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  for (int i = 0; i < kWheels; ++i)
    vehicle.addWheel(btVector3(0, -0.1f, i == 0 ? 0.7f : -0.7f), btVector3(0, -1, 0),
                     btVector3(-1, 0, 0), kTravel, kRadius, tuning, i == 0);

  Timing t;
  for (int step = 0; step < kSteps; ++step) {
    if (step == kDriveFrom) vehicle.applyEngineForce(kDrive / kRadius, 1);
    if (step == kBrakeFrom) {
      vehicle.applyEngineForce(0, 1);
      for (int i = 0; i < kWheels; ++i)
        vehicle.setBrake(kBrake / kRadius * kStep, i);  // its brake is an impulse per step
    }
    auto start = Clock::now();
    vehicle.updateVehicle(kStep);
    auto wheelsDone = Clock::now();
    world.stepSimulation(kStep, 0);
    auto end = Clock::now();
    t.wheelSeconds += std::chrono::duration<double>(wheelsDone - start).count();
    t.stepSeconds += std::chrono::duration<double>(end - start).count();
  }
  Hash h;
  const btVector3& p = chassis.getWorldTransform().getOrigin();
  for (float f : {p.x(), p.y(), p.z(), vehicle.getWheelInfo(0).m_deltaRotation,
                  vehicle.getWheelInfo(1).m_raycastInfo.m_suspensionLength})
    h.add(f);
  t.hash = h.value;
  world.removeRigidBody(&chassis);
  world.removeRigidBody(&ground);
  return t;
}

void BM_WheelsSideBySide(benchmark::State& state) {
  dl::setLogEcho(false);
  Timing ours, bullet;
  for (auto _ : state) {
    Timing a = rideOurs();
    Timing b = rideBullet();
    ours.wheelSeconds += a.wheelSeconds;
    ours.stepSeconds += a.stepSeconds;
    bullet.wheelSeconds += b.wheelSeconds;
    bullet.stepSeconds += b.stepSeconds;
    ours.hash = a.hash;
    bullet.hash = b.hash;
    state.SetIterationTime(a.wheelSeconds + b.wheelSeconds);
  }
  const double wheelSteps = static_cast<double>(state.iterations()) * kSteps * kWheels;
  const double steps = static_cast<double>(state.iterations()) * kSteps;
  state.counters["ours_ns_per_wheel_step"] = ours.wheelSeconds / wheelSteps * 1e9;
  state.counters["bullet_ns_per_wheel_step"] = bullet.wheelSeconds / wheelSteps * 1e9;
  state.counters["ratio"] = ours.wheelSeconds / bullet.wheelSeconds;
  state.counters["ours_us_per_step"] = ours.stepSeconds / steps * 1e6;
  state.counters["bullet_us_per_step"] = bullet.stepSeconds / steps * 1e6;
  char label[64];
  std::snprintf(label, sizeof label, "hash ours=%08x bullet=%08x", ours.hash, bullet.hash);
  state.SetLabel(label);
}
BENCHMARK(BM_WheelsSideBySide)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
