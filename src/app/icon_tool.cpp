// Build-time tool: draws the game's icon as PNG files, dirtline-icon SIZE FILE [SIZE FILE ...].
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_icon.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: dirtline-icon SIZE FILE [SIZE FILE ...]\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "dirtline-icon: size %s is not from 16 to 1024\n", argv[i]);
      return 2;
    }
    if (!dl::writePng(argv[i + 1], dl::drawGameIcon(size))) return 1;
  }
  return 0;
}
