// Build-time tool: draws the level cards' pictures, dirtline-preview LEVELS OUT WIDTH HEIGHT:
// every level file of the folder LEVELS as OUT/<mode>-<level>.png, then OUT/done as the mark
// that the set is complete.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/offscreen_context.h"
#include "game/level/level_folder.h"
#include "game/scenes/level_preview.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: dirtline-preview LEVELS OUT WIDTH HEIGHT\n");
    return 2;
  }
  const std::filesystem::path out = argv[2];
  const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
  if (width < 16 || height < 16 || width > 4096 || height > 4096) {
    std::fprintf(stderr, "dirtline-preview: %sx%s is not a picture size\n", argv[3], argv[4]);
    return 2;
  }
  dl::setLogEcho(false);
  game::LevelFolder folder = game::loadLevelFolder(argv[1]);
  std::string error;
  auto context = dl::OffscreenContext::create(width, height, &error);
  if (!context) {
    std::fprintf(stderr, "dirtline-preview: no off-screen GL context: %s\n", error.c_str());
    return 1;
  }
  std::filesystem::create_directories(out);
  for (const game::LevelFile& level : folder.levels) {
    const std::string file =
        (out / (game::levelPreviewName(static_cast<int>(level.mode), level.level) + ".png"))
            .string();
    if (!dl::writePng(file, game::drawLevelPreview(level, context->target()))) return 1;
  }
  std::ofstream(out / "done") << folder.levels.size() << " pictures\n";
  return 0;
}
