// The menu's rules that the scripts cannot reach through its controls.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/widgets.h"
#include "game/frontend/menus_script_handler.h"
#include "game/frontend/vehicle_selection_handler.h"
#include "game/garage/garage_file.h"
#include "game/scenes/menu_scene.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

class MenuRules : public dl::test::EngineFixture {
 protected:
  void SetUp() override {
    // Progress is reset and the setting written before the scene is built, so the menu starts from
    // known values.
    GameConstant::ResetForNewRun();
    engine.prefs().setInt(keys::kNewDownload.str(), 1);
    buildMenuScene(engine, garage_);
    stepFrames(2);
  }
  // Goes through the menu's static instance on each call, so it may be used only once the scene
  // has been built.
  Menus_Script_Handler& msh() { return *Menus_Script_Handler::msh; }
  Garage garage_ = loadGarageOrFallback(defaultGarageFile());
};

TEST_F(MenuRules, ALockedBikeIsNeverSelected) {
  msh().playButton();
  msh().BiggnerLevels();
  msh().PlayLevel(1);
  VehicleSelection_Handler& v = *msh().vsh;
  // One step to the right moves from bike 0 to bike 1, which the assertion below confirms is
  // locked.
  v.SelectionButtonEvent("Right");
  ASSERT_FALSE(v.isUnlocked(1));
  v.selectCurrentCar();  // as a stale select control would
  stepFrames(3);
  // The refusal has to show in three places: the chosen number stays 0, nothing is written to the
  // store, and no scene gets loaded.
  EXPECT_EQ(GameConstant::vehicleNo, 0);
  EXPECT_FALSE(engine.prefs().hasKey(keys::kSelectedCar.str()));
  EXPECT_EQ(engine.activeSceneIndex(), -1);  // no ride was loaded
}

TEST_F(MenuRules, TheUnlockVideoControlShowsExactlyWhenTheModeHasAClosedCard) {
  msh().playButton();
  msh().BiggnerLevels();
  EXPECT_TRUE(msh().unlockLevelsButton->activeSelf());
  // Starts at 1 because card 0 is open from the beginning, so opening 1 to 4 leaves no closed
  // card.
  for (int k = 1; k < 5; ++k)
    GameConstant::SetLevelStatus(0, k);
  // The statuses were changed without going through the menu, so it is told to look at them again
  // before the control is checked.
  msh().levelCheck();
  EXPECT_FALSE(msh().unlockLevelsButton->activeSelf()) << "every card open";
  msh().backButton();
  msh().playButton();
  msh().AmateurLevels();
  // The levels opened above belong to mode 0, so this mode still has a closed card and the control
  // returns.
  EXPECT_TRUE(msh().unlockLevelsButton->activeSelf());
  msh().backButton();
  EXPECT_FALSE(msh().unlockLevelsButton->activeSelf()) << "no list is up";
  msh().playButton();
  msh().ProLevels();
  EXPECT_FALSE(msh().unlockLevelsButton->activeSelf()) << "the pro list has no cards to open";
}

TEST_F(MenuRules, AWatchedUnlockVideoOpensTheFirstClosedCardOnly) {
  // Card 2 is open while 1 and 3 are closed. Opening card 1 shows that the search runs from the
  // start of the list, not onward from the highest open card.
  GameConstant::SetLevelStatus(0, 2);  // a gap at card 1
  msh().playButton();
  msh().BiggnerLevels();
  // The request must come first: the completion call is the same one the free coins video uses,
  // and what it grants depends on which video was asked for.
  msh().showRewardedAd();
  msh().rewardedAdCompleted();  // as the facade does once the video was watched
  EXPECT_TRUE(GameConstant::GetLevelStatus(0, 1));
  EXPECT_FALSE(GameConstant::GetLevelStatus(0, 3));
}

TEST_F(MenuRules, ACardShowsItsLockExactlyWhenItRefusesToOpen) {
  msh().playButton();
  msh().ProLevels();
  // Expects each card to have a child named "Lock"; the result of the search is used without a
  // null check.
  auto lockOf = [](dl::GameObject& card) -> dl::GameObject& {
    return card.transform().find("Lock")->gameObject();
  };
  dl::GameObject& pro = msh().level_selection_Pro->transform().find("Card0")->gameObject();
  EXPECT_FALSE(lockOf(pro).activeSelf()) << "the pro card opens when clicked";
  msh().backButton();
  msh().playButton();
  msh().BiggnerLevels();
  EXPECT_FALSE(lockOf(*msh().raceMode[0]).activeSelf()) << "open";
  EXPECT_TRUE(lockOf(*msh().raceMode[1]).activeSelf()) << "closed";
}

TEST_F(MenuRules, TheFreeCoinsVideoKeepsAFullBalanceFull) {
  // Only 47 below the 32-bit maximum, so a larger reward would overflow if it were simply added.
  engine.prefs().setInt(keys::kTotalCoins.str(), 2147483600);
  msh().showRewardedAd_Coins();
  msh().rewardedAdCompleted();  // as the facade does once the video was watched
  EXPECT_EQ(engine.prefs().getInt(keys::kTotalCoins.str(), 0), 2147483647);
}

// A run whose progress will not be kept (the program decides; see progressNote) says so on the
// main menu, above its bottom row; a run that keeps it shows nothing there.
class MenuProgressNote : public dl::test::EngineFixture {
 protected:
  // Builds the menu itself, not in SetUp, because the note is handed over at build time and
  // differs per test. Returns null when the menu has no such object.
  dl::GameObject* menuWith(const std::string& note) {
    GameConstant::ResetForNewRun();
    engine.prefs().setInt(keys::kNewDownload.str(), 1);
    buildMenuScene(engine, garage_, note);
    stepFrames(2);
    return engine.find("MenuCanvas/MainMenu/ProgressNote", true);
  }
  Garage garage_ = loadGarageOrFallback(defaultGarageFile());
};

TEST_F(MenuProgressNote, IsShownWhenProgressIsNotKept) {
  dl::GameObject* shown = menuWith("PROGRESS IS NOT BEING SAVED THIS RUN");
  ASSERT_NE(shown, nullptr);
  // Being active in the hierarchy also requires the main menu above it to be showing.
  EXPECT_TRUE(shown->activeInHierarchy());
  EXPECT_EQ(shown->getComponent<dl::Text>()->text, "PROGRESS IS NOT BEING SAVED THIS RUN");
}

TEST_F(MenuProgressNote, IsAbsentWhenItIs) {
  // An empty note creates no object at all, not merely a hidden or blank one.
  EXPECT_EQ(menuWith(""), nullptr);
}

}  // namespace
}  // namespace game
