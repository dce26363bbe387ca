// A whole track in our physics world: a few hundred static boxes (road, kickers, scenery), forty
// trigger volumes across the road and one body on two wheels riding through them under rear
// drive. One iteration is one ride of 500 steps (10 s) in a fresh world; the time is that of
// the physics steps alone. The label carries a hash of where the ride ended and how many
// trigger events it saw, so a faster but different run shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"

namespace {

constexpr float kStep = 0.02f;  // s
constexpr int kSteps = 500;
constexpr int kRoadPieces = 240;  // 4 m each
constexpr int kScenery = 120;
constexpr int kKickerEvery = 40;  // road pieces between kickers
constexpr int kTriggers = 40;

class Counter : public dl::Component {
 public:
  int events = 0;

 protected:
  void onTriggerEnter(dl::Collider&) override { ++events; }
  void onTriggerExit(dl::Collider&) override { ++events; }
};

void box(dl::Engine& e, const dl::Vec3& at, const dl::Vec3& size, const dl::Quat& rot,
         bool trigger = false) {
  dl::GameObject& o = e.createObject(trigger ? "Zone" : "Piece");
  o.transform().setPositionAndRotation(at, rot);
  auto& c = o.addComponent<dl::BoxCollider>();
  c.setSize(size);
  c.setTrigger(trigger);
}

struct Ride {
  double seconds = 0;
  int events = 0;
  int statics = 0;
  float distance = 0;  // m along the road
  uint32_t hash = 0;
};

Ride ride() {
  dl::Engine engine;
  const dl::Quat level(1, 0, 0, 0);
  Ride r;
  for (int i = 0; i < kRoadPieces; ++i, ++r.statics)
    box(engine, {0, -0.5f, 4.0f * i}, {8, 1, 4}, level);
  for (int i = kKickerEvery / 2; i < kRoadPieces; i += kKickerEvery, ++r.statics)
    box(engine, {0, -0.3f, 4.0f * i}, {6, 1, 3}, dl::Euler(-6, 0, 0));
  for (int i = 0; i < kScenery; ++i, ++r.statics) {
    float side = i % 2 ? 1.0f : -1.0f;
    box(engine, {side * (7.0f + (i % 5)), 1, 8.0f * i}, {2, 2 + (i % 3), 2},
        dl::Euler(0, 13.0f * i, 0));
  }
  for (int i = 0; i < kTriggers; ++i)
    box(engine, {0, 1, 12.0f + 24.0f * i}, {8, 3, 1}, level, true);

  dl::GameObject& bike = engine.createObject("Bike");
  bike.transform().setPosition({0, 0.73f, 2});
  bike.addComponent<dl::BoxCollider>().setSize({0.4f, 0.4f, 1.4f});
  auto& body = bike.addComponent<dl::RigidBody>();
  body.setMass(150);
  body.setConstraints(dl::kFreezeRotationZ);
  auto& counter = bike.addComponent<Counter>();
  dl::WheelCollider* rear = nullptr;
  for (float z : {0.7f, -0.7f}) {
    dl::GameObject& o = engine.createObject("Wheel", &bike.transform());
    o.transform().setLocalPosition({0, -0.1f, z});
    auto& w = o.addComponent<dl::WheelCollider>();
    w.radius = 0.35f;
    w.suspensionDistance = 0.3f;
    w.suspensionSpring.spring = 35000;
    w.suspensionSpring.damper = 4500;
    rear = &w;
  }
  rear->motorTorque = 150;

  dl::PhysicsWorld& world = engine.system<dl::PhysicsWorld>();
  const double before = world.stats().stepSeconds;
  for (int i = 0; i < kSteps; ++i)
    engine.step(kStep);
  r.seconds = world.stats().stepSeconds - before;
  r.events = counter.events;
  r.distance = body.position().z;
  uint32_t h = 2166136261u;
  for (float f : {body.position().x, body.position().y, body.position().z, rear->rpm(),
                  static_cast<float>(counter.events)}) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int k = 0; k < 4; ++k)
      h = (h ^ ((bits >> (8 * k)) & 0xffu)) * 16777619u;
  }
  r.hash = h;
  return r;
}

void BM_TrackRide(benchmark::State& state) {
  dl::setLogEcho(false);
  Ride last;
  double total = 0;
  for (auto _ : state) {
    last = ride();
    total += last.seconds;
    state.SetIterationTime(last.seconds);
  }
  state.counters["us_per_step"] = total / (static_cast<double>(state.iterations()) * kSteps) * 1e6;
  state.counters["static_boxes"] = last.statics;
  state.counters["triggers"] = kTriggers;
  state.counters["trigger_events"] = last.events;
  state.counters["ride_m"] = last.distance;
  char label[48];
  std::snprintf(label, sizeof label, "hash=%08x", last.hash);
  state.SetLabel(label);
}
BENCHMARK(BM_TrackRide)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
