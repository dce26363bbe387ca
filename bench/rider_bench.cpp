// The rider and the tyre marks on their own: one animator frame of the rider with its IK pass,
// and one full rebuild of a ring of skid marks (about 4096 vertices), counting the rebuilds that
// had to reallocate the mesh's lists.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "game/bike/bike_animation.h"
#include "game/bike/skidmarks.h"
#include "game/scenes/bike_builder.h"
#include "support/test_track.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_RiderAnimatorWithIK(benchmark::State& state) {
  dl::setLogEcho(false);
  dl::Engine engine;
  engine.build([](dl::Engine& e) { game::addStraight(e, 400.0f, 30.0f, "street", -20.0f); });
  game::BikeBuild where;
  where.position = {0.0f, 0.4f, 0.0f};
  game::BikeControl& bike = game::buildBike(engine, game::arcadeBikeTuning(), where);
  for (int i = 0; i < 60; ++i)
    engine.step(kFrame);
  auto* rider = bike.getComponent<game::BikeAnimation>();
  dl::Animator& animator = *rider->animator;
  animator.setFloat("speed", 60.0f);
  animator.setFloat("right", 0.4f);
  for (auto _ : state)
    animator.evaluate(kFrame);
  state.counters["bones"] = static_cast<double>(animator.bones.size());
  dl::setLogEcho(true);
}
BENCHMARK(BM_RiderAnimatorWithIK)->Unit(benchmark::kMicrosecond);

void BM_SkidMeshFullRebuild(benchmark::State& state) {
  dl::setLogEcho(false);
  dl::Engine engine;
  game::Skidmarks* marks = nullptr;
  engine.build([&](dl::Engine& e) {
    dl::GameObject& o = e.createObject("Skidmarks");
    o.addComponent<dl::MeshRenderer>();
    marks = &o.addComponent<game::Skidmarks>();
  });
  // One long curving strip that has wrapped the ring a few times: every slot is a segment.
  int32_t last = -1;
  for (int i = 0; i < 4 * marks->maxMarks; ++i) {
    const float t = static_cast<float>(i) * 0.05f;
    last =
        marks->AddSkidMark({std::sin(t) * 20.0f, 0.0f, std::cos(t) * 20.0f}, {0, 1, 0}, 0.6f, last);
  }
  // The rebuild's only heap use is the mesh's lists: a list that moves was reallocated.
  const dl::Mesh& mesh = *marks->mesh();
  const auto where = [&mesh] {
    return std::array<const void*, 6>{mesh.vertices.data(), mesh.normals.data(),
                                      mesh.tangents.data(), mesh.colors.data(),
                                      mesh.uv.data(),       mesh.triangles.data()};
  };
  int64_t rebuilds = 0, reallocations = 0;
  for (auto _ : state) {
    const auto before = where();
    marks->rebuildMesh();
    const auto after = where();
    for (size_t i = 0; i < before.size(); ++i)
      reallocations += before[i] != after[i];
    ++rebuilds;
  }
  state.counters["vertices"] = static_cast<double>(marks->mesh()->vertices.size());
  state.counters["reallocations"] = static_cast<double>(reallocations);
  state.counters["rebuilds"] = static_cast<double>(rebuilds);
  dl::setLogEcho(true);
}
BENCHMARK(BM_SkidMeshFullRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
