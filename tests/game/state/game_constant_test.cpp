/*
 * Checks what is remembered between runs and what a new run resets. Level status is written
 * through GameConstant and read back through the preferences, or the other way round, so both must
 * work on the same store and agree on the key text. The values of a run are static members
 * instead, which outlive a single test and go back to their start only through ResetForNewRun.
 */
#include "game/state/game_constant.h"

#include <gtest/gtest.h>

#include "engine/core/prefs.h"
#include "game/state/stored_keys.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

struct StoredStateTest : dl::test::EngineFixture {
  // The member hides the fixture's function of the same name, hence the qualified call.
  dl::Prefs& prefs = EngineFixture::prefs();
};

TEST_F(StoredStateTest, FreshInstallReadsTheDefaults) {
  EXPECT_TRUE(GameConstant::GetLevelStatus(0, 0));
  EXPECT_TRUE(GameConstant::GetLevelStatus(1, 0));
  EXPECT_TRUE(GameConstant::GetLevelStatus(2, 0));
  EXPECT_FALSE(GameConstant::GetLevelStatus(0, 1));
  // Nothing is stored yet, so each of these reads returns the fallback passed with the key.
  EXPECT_EQ(prefs.getInt(keys::kSelectedLevel.str(), keys::kSelectedLevel.fallback), 1);
  EXPECT_EQ(prefs.getInt(keys::kTotalCoins.str(), keys::kTotalCoins.fallback), 0);
  EXPECT_EQ(prefs.getFloat(keys::kSavedVolume.str(), keys::kSavedVolume.fallback), 1.0f);
  EXPECT_EQ(prefs.getFloat(keys::kSavedMusicVolume.str(), keys::kSavedMusicVolume.fallback), 1.0f);
  EXPECT_EQ(prefs.getInt(keys::car(1), keys::kUnlockedFallback), 0);
  EXPECT_EQ(keys::kDailyBonusDontShowAgain.fallback, 1);
  EXPECT_TRUE(prefs.values().empty()) << "reading must not write";
}

TEST_F(StoredStateTest, KeysAreBuiltInPlainDecimal) {
  EXPECT_EQ(keys::levelStatus(1, 3), "LEVEL_STATUS_1_3");
  EXPECT_EQ(keys::car(12), "Car12");
  EXPECT_EQ(keys::gorilla(2), "Gorilla2");
}

TEST_F(StoredStateTest, CompletingALevelOpensItForGood) {
  GameConstant::SetLevelStatus(1, 3);
  EXPECT_EQ(prefs.getInt("LEVEL_STATUS_1_3", -1), 1);
  EXPECT_TRUE(GameConstant::GetLevelStatus(1, 3));
  EXPECT_FALSE(GameConstant::GetLevelStatus(0, 3)) << "modes are kept apart";
  // Completing the level again must overwrite the one entry, not add a second.
  GameConstant::SetLevelStatus(1, 3);
  EXPECT_EQ(prefs.values().size(), 1u);
  EXPECT_EQ(prefs.getInt("LEVEL_STATUS_1_3", -1), 1);
}

TEST_F(StoredStateTest, OnlyTheValueOneOpensACard) {
  // The status is compared with 1, so another nonzero number such as 2 leaves the card closed.
  prefs.setInt("LEVEL_STATUS_0_2", 2);
  EXPECT_FALSE(GameConstant::GetLevelStatus(0, 2));
  // Card 0 is open by default only while its key is absent.
  prefs.setInt("LEVEL_STATUS_0_0", 0);  // a stored 0 closes even card 0
  EXPECT_FALSE(GameConstant::GetLevelStatus(0, 0));
}

TEST_F(StoredStateTest, ANewRunStartsFromTheInitialValues) {
  // Each field gets a value unlike its initial one, so a field the reset forgot would show. Two of
  // them start at 1, not 0.
  GameConstant::selectedMode = 2;
  GameConstant::vehicleNo = 4;
  GameConstant::GorilaNo = 3;
  GameConstant::respawnCount = 5;
  GameConstant::nosCount = 3;
  GameConstant::ResetForNewRun();
  EXPECT_EQ(GameConstant::selectedMode, 0);
  EXPECT_EQ(GameConstant::vehicleNo, 0);
  EXPECT_EQ(GameConstant::GorilaNo, 0);
  EXPECT_EQ(GameConstant::respawnCount, 1);
  EXPECT_EQ(GameConstant::nosCount, 1);
}

}  // namespace
}  // namespace game
