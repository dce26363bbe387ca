#include "app/game_app.h"

#include <cstdio>

#include "engine/core/engine.h"

namespace dl {

int runGame(const AppOptions& options) {
  Engine engine;
  int frames = options.frames.value_or(60);
  for (int i = 0; i < frames; ++i)
    engine.step(options.frameTime);
  std::printf("dirtline: no window yet; ran %d headless frames (%.2f s of game time)\n", frames,
              engine.time().time());
  return 0;
}

}  // namespace dl
