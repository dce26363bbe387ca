// The dirtline program.
#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  dl::AppOptions options;
  // A returned code, as after --help, ends the program before runGame.
  if (auto code = dl::parseOptions(argc, argv, options)) return *code;
  return dl::runGame(options);
}
