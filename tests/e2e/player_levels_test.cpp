// The player's own levels folder in the game: its levels are listed after the shipped ones of
// their mode, a bad file shows its first problem, and a level of one's own rides like any other
// but opens nothing and pays no coins.
#include <fstream>

#include "e2e/ride_support.h"
#include "engine/ui/widgets.h"
#include "game/frontend/menus_script_handler.h"
#include "game/scenes/menu_scene.h"

namespace dl::test {
namespace {

namespace fs = std::filesystem;

// A short straight of its own: 20 m wide, unlike any shipped level, finish 70 m on.
constexpr const char* kOwnLevel = R"({ "name": "Back Yard", "mode": 0, "level": 1,
  "start": { "position": [0, 0.6, 0] },
  "ground": [ { "from": [0, 0, -10], "to": [0, 0, 120], "width": 20 } ],
  "triggers": [ { "tag": "FinishTrigger", "position": [0, 3, 70], "size": [20, 6, 2] },
                { "tag": "Levelcomplete", "position": [0, 3, 85], "size": [20, 8, 3] } ],
  "path": [ [0, 0, 0], [0, 0, 110] ] })";

struct PlayerLevels : GameRun {
  fs::path dir = fs::temp_directory_path() /
                 ("dirtline_own_levels_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "race_1.json") << kOwnLevel;  // a shipped file's name
    std::ofstream(dir / "broken.json") << "{ \"mode\": 0, \"level\": }";
  }
  void TearDown() override {
    GameRun::TearDown();
    fs::remove_all(dir);
  }
  void registerScenes() {
    game::GameSetup setup;
    setup.playerLevelsDir = dir;
    folder = game::registerGameScenes(engine(), setup);
  }
  std::string text(const std::string& path) {
    GameObject* o = engine().find(path);
    Text* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "(none at " + path + ")";
  }
  std::shared_ptr<const game::LevelFolder> folder;
};

TEST_F(PlayerLevels, AreListedAfterTheShippedOnesAndABadFileShowsItsProblem) {
  registerScenes();
  engine().loadScene(game::kMenuScene);
  engine().step(kFrame);
  auto* menu = engine().findObjectOfType<game::Menus_Script_Handler>();
  ASSERT_NE(menu, nullptr);
  menu->BiggnerLevels();
  runUntil([] { return false; }, 1.0);
  const std::string row = "MenuCanvas/LevelsBeginner/YourLevels";
  ASSERT_TRUE(active(row));
  EXPECT_EQ(text(row + "/Heading"), "YOUR LEVELS");
  // In file-name order: the bad file first, then the level.
  EXPECT_EQ(text(row + "/Level0/Error").rfind("broken.json:1:", 0), 0u)
      << text(row + "/Level0/Error");
  EXPECT_EQ(engine().find(row + "/Level0")->getComponent<Button>(), nullptr) << "nothing to ride";
  EXPECT_NE(text(row + "/Level1/Label").find("Back Yard"), std::string::npos)
      << text(row + "/Level1/Label");
  // The shipped racing level 1 is still the shipped one.
  for (const game::LevelFile& l : folder->levels) {
    if (l.mode == game::LevelMode::Racing && l.level == 1) {
      EXPECT_EQ(fs::path(l.file).parent_path().filename(), "levels");
    }
  }

  // Open though nothing of the mode was ever finished.
  engine().find(row + "/Level1")->getComponent<Button>()->onClick();
  EXPECT_EQ(engine().prefs().getInt(game::keys::kSelectedLevel.str(), 0),
            game::GameConstant::kFirstPlayerLevel);
  EXPECT_TRUE(active("MenuCanvas/BikeScreen")) << "on to the bike, as a shipped card does";
}

TEST_F(PlayerLevels, RideLikeAnyOtherButOpenNothingAndPayNoCoins) {
  engine().prefs().setInt(game::keys::kTotalCoins.str(), 300);
  startRideWith(0, game::GameConstant::kFirstPlayerLevel, game::autopilotRider(), {}, dir);
  // The level ridden is the player's: its finish stands 70 m on, across 20 m.
  GameObject* finish = engine().find("FinishTrigger 0");
  ASSERT_NE(finish, nullptr);
  EXPECT_NEAR(finish->transform().position().z, 70.0f, 0.01f);
  ASSERT_TRUE(runUntil([&] { return active("RideCanvas/LevelComplete"); }, 60.0))
      << "the autopilot did not finish the level";
  runUntil([] { return false; }, 4.0);  // the count-up
  EXPECT_TRUE(active("RideCanvas/LevelComplete"));
  EXPECT_EQ(engine().prefs().getInt(game::keys::kTotalCoins.str(), 0), 300);
  EXPECT_FALSE(game::GameConstant::GetLevelStatus(0, 1)) << "shipped level 2 stays closed";
  EXPECT_FALSE(engine().prefs().hasKey("LEVEL_STATUS_0_" +
                                       std::to_string(game::GameConstant::kFirstPlayerLevel)));
}

}  // namespace
}  // namespace dl::test
