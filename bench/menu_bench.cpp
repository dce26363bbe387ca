// The menu on software GL, off-screen at 1280×720:
//   BM_MenuSceneLoad   building the menu scene (panels, both showrooms with every model)
//   BM_MenuFrame       one frame of the bike screen: the showroom's turning bike and the UI drawn,
//                      waiting for the rasteriser
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/software_gl.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/garage/garage_file.h"
#include "game/scenes/menu_scene.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace {

// Each step advances the menu by the same simulated time however long it takes to draw, so frame
// counts below convert directly to seconds: 60 steps make one second.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1280, kHeight = 720;

struct Menu {
  std::unique_ptr<dl::OffscreenContext> context;  // outlives the engine
  std::unique_ptr<dl::Engine> engine;
  dl::Renderer* renderer = nullptr;
  game::Garage garage = game::loadGarageOrFallback(game::defaultGarageFile());

  // Returns false if no off-screen context could be created, with the engine and renderer still
  // null; the destructor relies on that null engine to skip its clean-up.
  bool open(std::string& error) {
    dl::setLogEcho(false);
    context = dl::OffscreenContext::create(kWidth, kHeight, &error);
    if (!context) return false;
    // The context has to be current on this thread before the renderer is created and asked for
    // its GL name.
    context->makeCurrent();
    game::GameConstant::ResetForNewRun();
    engine = std::make_unique<dl::Engine>();
    renderer = &engine->system<dl::Renderer>();
    renderer->setTarget(context->target());
    // getenv returns null when the variable is unset, and a null pointer must not become a string,
    // hence the fallback in the call below.
    const char* profile = std::getenv("DIRTLINE_GL_PROFILE");
    engine->system<dl::RenderSettings>().setSoftwareGl(dl::chooseSoftwareGlProfile(
        renderer->glRendererName(), dl::softwareRasterCores(), profile ? profile : ""));
    dl::UiSystem& ui = engine->system<dl::UiSystem>();
    ui.setScreenSize(kWidth, kHeight);
    renderer->addOverlay(&ui);
    engine->prefs().setInt(game::keys::kNewDownload.str(), 1);
    return true;
  }
  ~Menu() {
    // The renderer was handed a plain pointer to the UI system, so it is taken back while both
    // still exist.
    if (engine) renderer->removeOverlay(&engine->system<dl::UiSystem>());
    engine.reset();
  }
};

void BM_MenuSceneLoad(benchmark::State& state) {
  Menu m;
  std::string error;
  if (!m.open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    game::buildMenuScene(*m.engine, m.garage);
    // Only the build is timed; clearing the scene for the next iteration is not.
    state.PauseTiming();
    for (dl::GameObject* o : m.engine->rootObjects())
      m.engine->destroy(*o);
    m.engine->step(kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  Menu m;
  std::string error;
  if (!m.open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  game::buildMenuScene(*m.engine, m.garage);
  // 150 steps of 1/60 s are 2.5 s of menu time.
  for (int i = 0; i < 150; ++i)  // past the loading overlay
    m.engine->step(kFrame);
  // The bike screen over its showroom, as a level card opens it.
  m.engine->find("MenuCanvas/MainMenu")->setActive(false);
  m.engine->find("MenuCanvas/BikeScreen", true)->setActive(true);
  m.engine->find("BikeShowroom", true)->setActive(true);
  for (int i = 0; i < 30; ++i)
    m.engine->step(kFrame);
  // Drains the GL work queued by the set-up frames, so the first timed frame does not pay for it.
  m.context->finish();
  for (auto _ : state) {
    m.engine->step(kFrame);
    m.context->finish();
  }
  // Read once after the loop and not divided by the iteration count.
  state.counters["draw_calls"] = m.renderer->stats().drawCalls;
  state.counters["triangles"] = m.renderer->stats().triangles;
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace
