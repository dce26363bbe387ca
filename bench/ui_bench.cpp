// CPU cost of the UI per frame with 200 elements (pictures, texts, buttons with labels):
// layout, a pointer hit-test and building the quad batch. No GL: drawing the batch is one
// buffer upload and a draw call per texture run.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace {

using namespace dl;

// 10 panels, each with 6 pictures, 6 texts and 7 buttons (a picture and a text each).
// Elements: 10 panels + 10 · (6 + 6 + 7) = 200 objects.
struct MenuScene {
  Engine engine;
  UiSystem& ui = engine.system<UiSystem>();
  int clicks = 0;

  MenuScene() {
    setLogEcho(false);
    GameObject& root = engine.createObject("Canvas");
    root.addComponent<Canvas>();
    for (int p = 0; p < 10; ++p) {
      GameObject& panel = element("Panel" + std::to_string(p), root,
                                  {(p % 5) * 380.0f - 760, (p / 5) * 500.0f - 250}, {360, 480});
      panel.addComponent<Image>().color = {0.1f, 0.1f, 0.2f, 0.8f};
      for (int i = 0; i < 6; ++i)
        element("Icon", panel, {-140.0f + 56 * i, 200}, {48, 48}).addComponent<Image>();
      for (int i = 0; i < 6; ++i) {
        Text& t = element("Line", panel, {0, 140.0f - 36 * i}, {320, 32}).addComponent<Text>();
        t.text = "Level " + std::to_string(p * 6 + i + 1) + " : " + std::to_string(i) + ":15";
        t.fontSize = 26;
        t.alignment = i % 2 ? TextAlign::Left : TextAlign::Center;
      }
      for (int i = 0; i < 7; ++i) {
        GameObject& b = element("Button", panel, {0, -80.0f - 24 * i}, {300, 22});
        b.addComponent<Image>();
        b.addComponent<Button>().onClick = [this] { ++clicks; };
        Text& label = b.addComponent<Text>();
        label.text = i % 2 ? "Play" : "Unlock 2000";
        label.fontSize = 18;
        label.color = Color::black();
      }
    }
    ui.buildBatch(1920, 1080);  // glyphs go into the atlas once, as on the first real frame
  }

  GameObject& element(const std::string& name, GameObject& parent, Vec2 position, Vec2 size) {
    GameObject& o = engine.createObject(name, &parent.transform());
    auto& rt = o.addComponent<RectTransform>();
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
  }
};

void BM_UiFrame(benchmark::State& state) {
  MenuScene scene;
  float x = 0;
  for (auto _ : state) {
    // As in a frame with the pointer down: the pointer's layout and hit-test, then the
    // drawing's own layout and the batch.
    x = x > 1900 ? 0 : x + 7;
    benchmark::DoNotOptimize(scene.ui.hitTest({x, 540}));
    benchmark::DoNotOptimize(scene.ui.buildBatch(1920, 1080).quadCount());
  }
  state.counters["elements"] = static_cast<double>(scene.ui.layout().nodes().size() - 1);
  state.counters["quads"] = static_cast<double>(scene.ui.buildBatch(1920, 1080).quadCount());
  state.counters["runs"] = static_cast<double>(scene.ui.buildBatch(1920, 1080).runs().size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_UiLayout(benchmark::State& state) {
  MenuScene scene;
  for (auto _ : state)
    benchmark::DoNotOptimize(scene.ui.layout().nodes().data());
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
  MenuScene scene;
  const UiLayout& layout = scene.ui.layout();
  float x = 0;
  for (auto _ : state) {
    x = x > 1900 ? 0 : x + 7;
    benchmark::DoNotOptimize(layout.controlFor(layout.raycast({x, 540})));
  }
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

void BM_UiBatch(benchmark::State& state) {
  MenuScene scene;
  for (auto _ : state)
    benchmark::DoNotOptimize(scene.ui.buildBatch(1920, 1080).quadCount());
}
BENCHMARK(BM_UiBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
