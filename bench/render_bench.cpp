// Frame cost of the renderer on software GL, off-screen at 1280×720: 300 lit boxes, 4 point
// lights, 1,000 particles and a 4,096-vertex mesh rewritten every frame.
//   BM_RenderFrame       a whole frame: engine step, drawing, and waiting for the rasteriser
//   BM_RenderSubmit      the engine step alone (simulation plus issuing the GL work)
// Argument 0: quality preset (0 low, 2 high with the shadow map); argument 1: 1 gives every box
// its own mesh, which defeats instancing (to see what batching saves).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/primitives.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

namespace {

using namespace dl;

// A 64×64 grid that ripples every frame, like a skid mark trail being rewritten.
class Ripple : public Component {
 public:
  MeshPtr mesh = std::make_shared<Mesh>();
  static constexpr int kSide = 64;

  Ripple() {
    mesh->dynamic = true;
    for (int z = 0; z < kSide; ++z)
      for (int x = 0; x < kSide; ++x) {
        mesh->vertices.push_back({x * 0.25f, 0, z * 0.25f});
        mesh->normals.push_back(kVecUp);
        mesh->colors.push_back({0.1f, 0.1f, 0.1f, 0.6f});
        mesh->uv.push_back({x / 63.0f, z / 63.0f});
      }
    for (uint32_t z = 0; z + 1 < kSide; ++z)
      for (uint32_t x = 0; x + 1 < kSide; ++x) {
        uint32_t a = z * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
        mesh->triangles.insert(mesh->triangles.end(), {a, c, d, a, d, b});
      }
  }

 protected:
  void frameStep() override {
    float t = static_cast<float>(engine().time().time());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
      Vec3& v = mesh->vertices[i];
      v.y = 0.05f + 0.04f * std::sin(v.x * 2.0f + t * 3.0f) * std::cos(v.z * 1.5f);
      mesh->colors[i].a = 0.3f + 0.3f * std::sin(t + v.z);
    }
    mesh->markChanged();
  }
};

struct Scene {
  std::unique_ptr<OffscreenContext> context;  // declared first: outlives the engine
  std::optional<Engine> engine;
  Renderer* renderer = nullptr;

  bool build(int preset, bool distinctMeshes, std::string& error) {
    setLogEcho(false);
    context = OffscreenContext::create(1280, 720, &error);
    if (!context) return false;
    engine.emplace();
    Engine& e = *engine;
    renderer = &e.system<Renderer>();
    renderer->setTarget(context->target());
    RenderSettings& s = e.system<RenderSettings>();
    s.setQualityLevel(preset, true);
    s.skybox = std::make_shared<Material>();
    s.skybox->color = {0.2f, 0.4f, 0.85f, 1};
    s.fog = true;

    GameObject& sun = e.createObject("Sun");
    sun.transform().setEulerAngles({40, -60, 0});
    Light& sunLight = sun.addComponent<Light>();
    sunLight.type = LightType::Directional;
    sunLight.shadows = true;

    auto ground = std::make_shared<Material>();
    ground->mainTexture = makeDirtTexture(256, 1);
    ground->textureScale = {20, 20};
    GameObject& g = e.createObject("Ground");
    auto& gr = g.addComponent<MeshRenderer>();
    gr.mesh = makePlane({120, 120}, 8);
    gr.material = ground;

    MeshPtr box = makeBox();
    auto crate = std::make_shared<Material>();
    crate->mainTexture = makeWoodTexture(128, 2);
    for (int i = 0; i < 300; ++i) {
      GameObject& o = e.createObject("Box");
      o.transform().setPosition({(i % 20) * 2.5f - 24, 0.5f + (i / 100), (i / 20 % 5) * 3.0f + 6});
      o.transform().setEulerAngles({0, i * 13.0f, 0});
      auto& r = o.addComponent<MeshRenderer>();
      r.mesh = distinctMeshes ? makeBox() : box;
      r.material = crate;
      if (i % 3 == 0) r.ownMaterial().color = {0.9f, 0.5f, 0.4f, 1};
    }
    for (int i = 0; i < 4; ++i) {
      GameObject& o = e.createObject("Lamp");
      o.transform().setPosition({i * 8.0f - 12, 1.5f, 10});
      Light& l = o.addComponent<Light>();
      l.color = i % 2 ? Color{1, 0.1f, 0.1f, 1} : Color{0.2f, 0.3f, 1, 1};
      l.range = 8;
      l.intensity = 2;
    }
    for (int i = 0; i < 4; ++i) {
      GameObject& o = e.createObject("Smoke");
      o.transform().setPosition({i * 6.0f - 9, 0.3f, 8});
      o.transform().setEulerAngles({-60, 0, 0});
      auto& p = o.addComponent<ParticleEmitter>();
      p.rate = 250;  // 250/s × 1 s life × 4 emitters: about 1,000 alive
      p.lifetime = 1.0f;
      p.maxParticles = 250;
      p.startColor = {0.7f, 0.7f, 0.7f, 0.5f};
    }
    GameObject& trail = e.createObject("Trail");
    trail.transform().setPosition({-8, 0, 4});
    auto& ripple = trail.addComponent<Ripple>();
    auto& tr = trail.addComponent<MeshRenderer>();
    tr.mesh = ripple.mesh;
    tr.material = std::make_shared<Material>();
    tr.material->vertexColors = tr.material->transparent = true;

    GameObject& cam = e.createObject("Camera");
    cam.transform().setPosition({0, 7, -10});
    cam.transform().lookAt({0, 0, 12});
    cam.addComponent<Camera>();
    for (int i = 0; i < 90; ++i)  // particles reach their steady count
      e.step(1.0f / 60.0f);
    context->finish();
    return true;
  }
};

// CPU time of the whole process (the rasteriser's threads included), in ms.
double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void report(benchmark::State& state, const Scene& scene, double cpuMsStart) {
  const RenderStats& s = scene.renderer->stats();
  // Work per frame summed over all threads: what one core would need, and far steadier than
  // the wall clock on a busy machine.
  state.counters["all_threads_ms"] = (processCpuMs() - cpuMsStart) / state.iterations();
  state.counters["draws"] = s.drawCalls;
  state.counters["meshes"] = s.meshesDrawn;
  state.counters["particles"] = s.particles;
  state.counters["shadows"] = s.shadows;
}

void BM_RenderFrame(benchmark::State& state) {
  Scene scene;
  std::string error;
  if (!scene.build(static_cast<int>(state.range(0)), state.range(1) != 0, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double cpuStart = processCpuMs();
  for (auto _ : state) {
    scene.engine->step(1.0f / 60.0f);
    scene.context->finish();
  }
  report(state, scene, cpuStart);
}
BENCHMARK(BM_RenderFrame)
    ->Args({2, 0})
    ->Args({0, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RenderSubmit(benchmark::State& state) {
  Scene scene;
  std::string error;
  if (!scene.build(static_cast<int>(state.range(0)), state.range(1) != 0, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    scene.engine->step(1.0f / 60.0f);
    state.PauseTiming();
    scene.context->finish();  // the rasteriser's share is left out
    state.ResumeTiming();
  }
  report(state, scene, processCpuMs());
  state.counters.erase("all_threads_ms");
}
BENCHMARK(BM_RenderSubmit)
    ->Args({2, 0})
    ->Args({0, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
