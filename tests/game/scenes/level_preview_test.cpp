// Every shipped level has its card picture, drawn when the game was built: a 16:9 view of the
// level with the sky above the ground, not a blank.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/level/level_folder.h"
#include "game/scenes/level_preview.h"

namespace game {
namespace {

TEST(LevelPreview, EveryShippedLevelHasAPictureOfItsOwn) {
  const LevelFolder folder = loadLevelFolder(defaultLevelFolder());
  ASSERT_FALSE(folder.levels.empty());
  std::set<std::string> seen;
  for (const LevelFile& level : folder.levels) {
    const std::string name = levelPreviewName(static_cast<int>(level.mode), level.level);
    SCOPED_TRACE(name);
    dl::TexturePtr picture = loadLevelPreview(static_cast<int>(level.mode), level.level);
    ASSERT_NE(picture, nullptr) << "no " << (levelPreviewDir() / (name + ".png"));
    EXPECT_EQ(picture->width() * 9, picture->height() * 16);
    // Sky at the top and ground at the bottom differ; each level looks unlike the others.
    const dl::Color top = picture->pixel(picture->width() / 2, 2);
    const dl::Color bottom = picture->pixel(2, picture->height() - 3);
    EXPECT_GT(std::abs(top.r - bottom.r) + std::abs(top.g - bottom.g) + std::abs(top.b - bottom.b),
              0.1f);
    EXPECT_TRUE(seen.insert({picture->pixels().begin(), picture->pixels().end()}).second);
  }
  EXPECT_EQ(levelPreviewName(1, 3), "mega-ramp-3");
  EXPECT_EQ(loadLevelPreview(0, 99), nullptr);
}

}  // namespace
}  // namespace game
