// The dirtline program. Until the ride scene and the window are wired in, it runs the engine
// headless for a short while and says so.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/core/engine.h"

int main(int argc, char** argv) {
  CLI::App app{"Dirtline: a dirt-bike stunt and racing game"};
  int frames = 60;
  app.add_option("--frames", frames, "Frames to run")->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);
  dl::Engine engine;
  for (int i = 0; i < frames; ++i) engine.step(1.0f / 60.0f);
  std::printf("dirtline: no window yet; ran %d headless frames (%.2f s of game time)\n", frames,
              engine.time().time());
  return 0;
}
