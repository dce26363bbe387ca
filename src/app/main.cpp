// The dirtline program.
#include <malloc.h>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  // Memory freed at the top of the heap goes back to the system once 128 KB are free, and large
  // blocks always come straight from the system: the loads' big temporary buffers (sounds,
  // textures, the level's meshes before they are joined) then leave nothing resident behind.
  mallopt(M_TRIM_THRESHOLD, 128 << 10);
  mallopt(M_TOP_PAD, 0);
  dl::AppOptions options;
  if (auto code = dl::parseOptions(argc, argv, options)) return *code;
  return dl::runGame(options);
}
