// Frame cost of drawing a real ride on software GL, off-screen at 1280×720: each shipped level
// with its whole scene (track, scenery, bike, effects, HUD), the autopilot riding.
//   BM_RideRenderFrame/MODE/LEVEL   a whole frame: engine step, drawing the world and the HUD,
//                                   and waiting for the rasteriser
// Run it with LP_NUM_THREADS=2 to see a machine with few cores. The software-GL profile is
// chosen from the GL renderer's name and the core count, as the game's window does;
// DIRTLINE_GL_PROFILE=full measures without it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/software_gl.h"
#include "engine/ui/ui_system.h"
#include "game/autopilot/autopilot_rider.h"
#include "game/scenes/game_scenes.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1280, kHeight = 720;

double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void BM_RideRenderFrame(benchmark::State& state) {
  dl::setLogEcho(false);
  std::string error;
  auto context = dl::OffscreenContext::create(kWidth, kHeight, &error);  // outlives the engine
  if (!context) {
    state.SkipWithError(error.c_str());
    return;
  }
  context->makeCurrent();
  game::GameConstant::ResetForNewRun();
  auto engine = std::make_unique<dl::Engine>();
  dl::Renderer& renderer = engine->system<dl::Renderer>();
  renderer.setTarget(context->target());
  const char* profile = std::getenv("DIRTLINE_GL_PROFILE");
  engine->system<dl::RenderSettings>().setSoftwareGl(dl::chooseSoftwareGlProfile(
      renderer.glRendererName(), dl::softwareRasterCores(), profile ? profile : ""));
  dl::UiSystem& ui = engine->system<dl::UiSystem>();
  ui.setScreenSize(kWidth, kHeight);
  renderer.addOverlay(&ui);
  game::GameSetup setup;
  setup.rider = game::autopilotRider();
  auto folder = game::registerGameScenes(*engine, setup);
  game::GameConstant::selectedMode = static_cast<int>(state.range(0));
  engine->prefs().setInt(game::keys::kSelectedLevel.str(), static_cast<int>(state.range(1)));
  engine->loadScene(game::kRideScene);
  for (int i = 0; i < 60 * 12; ++i)  // past the intro and the countdown: the bike is riding
    engine->step(kFrame);
  context->finish();
  double cpuStart = processCpuMs();
  for (auto _ : state) {
    engine->step(kFrame);
    context->finish();
  }
  const dl::RenderStats& s = renderer.stats();
  state.counters["all_threads_ms"] = (processCpuMs() - cpuStart) / state.iterations();
  state.counters["draws"] = s.drawCalls;
  state.counters["triangles"] = s.triangles;
  state.counters["shadows"] = s.shadows;
  state.counters["particles"] = s.particles;
  renderer.removeOverlay(&ui);
  engine.reset();
  dl::setLogEcho(true);
}
// Racing 1 to 5, mega-ramp 1 to 5 and the pro level.
BENCHMARK(BM_RideRenderFrame)
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5}})
    ->Args({2, 1})
    ->ArgNames({"mode", "level"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
