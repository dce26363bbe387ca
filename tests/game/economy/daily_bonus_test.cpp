#include "game/economy/daily_bonus.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/claim_time.h"
#include "game/economy/constants.h"
#include "game/economy/my_store_handler.h"
#include "game/economy/time_management.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

using namespace std::chrono;

constexpr const char* kStartTime = "2030-01-10T12:00+01:00";
constexpr int kNone = -1;

// Runs of the game on one settings store, on a manual wall clock. Three entries: 500 coins,
// 1000 coins, bike 3.
struct DailyBonusRun : dl::test::EngineFixture {
  dl::ManualWallClock* clock = nullptr;
  DailyBonus* bonus = nullptr;
  dl::GameObject* panel = nullptr;

  DailyBonusRun() {
    auto reading = dl::parseWallReading(kStartTime);
    auto c = std::make_unique<dl::ManualWallClock>(reading->utc, reading->offset);
    clock = c.get();
    engine.device().setWallClock(std::move(c));
  }

  dl::Prefs& store() { return engine.prefs(); }
  std::string claimTextAt(double hoursFromStart) {
    auto start = dl::parseWallReading(kStartTime)->utc;
    return encodeClaimTime(
        ticksOf(start) + duration_cast<Ticks>(duration<double, std::ratio<3600>>(hoursFromStart)));
  }

  // A new run of the game at `hours` after the first run's start: the last run's objects go (its
  // time keeper and wallet too) and a fresh menu is built.
  void startRun(double hours) {
    clock->set(dl::parseWallReading(kStartTime)->utc +
               duration_cast<nanoseconds>(duration<double, std::ratio<3600>>(hours)));
    for (dl::GameObject* o : engine.rootObjects())
      engine.destroy(*o);
    stepFrames(1);
    engine.build([&](dl::Engine& e) {
      e.createObject("TimeManager").addComponent<TimeManagement>();
      e.createObject("Wallet").addComponent<MyStoreHandler>();
      dl::GameObject& menu = e.createObject("Menu");
      bonus = &menu.addComponent<DailyBonus>();
      panel = &e.createObject("DailyBonusPanel", &menu.transform());
      const std::pair<BonusType, int> entries[] = {
          {BonusType::Coins, 500}, {BonusType::Coins, 1000}, {BonusType::bike, 3}};
      for (auto [type, amount] : entries) {
        dl::GameObject& b = e.createObject("Entry", &panel->transform());
        b.addComponent<dl::RectTransform>();
        b.addComponent<dl::Image>();
        e.createObject("Icon", &b.transform()).addComponent<dl::Image>();
        auto& button = b.addComponent<dl::Button>();
        button.interactable = false;  // until an offer arranges the entries
        int index = static_cast<int>(bonus->dailyBonuses.size());
        button.onClick = [this, index] { bonus->GiveBonus(index); };
        bonus->dailyBonuses.push_back({type, amount, button});
      }
      bonus->dailyBonusUIObject = *panel;
      panel->setActive(false);
    });
  }
  // Past the check 1 s after start and the frame the offer waits.
  void passStartCheck() {
    stepGameSeconds(DailyBonus::kStartCheckDelay);
    stepFrames(2);
  }
  // The one interactable entry, kNone when there is none (-2: more than one).
  int offered() {
    int found = kNone;
    for (size_t i = 0; i < bonus->dailyBonuses.size(); ++i)
      if (bonus->dailyBonuses[i].bonusButton->interactable) found = found == kNone ? int(i) : -2;
    return found;
  }
  int coins() { return store().getInt("totalCoins_Earned", 0); }
};

TEST_F(DailyBonusRun, FreshInstallArrangesEntryZeroAndShowsItOnlyAfterTheWelcome) {
  startRun(0);
  passStartCheck();
  EXPECT_EQ(offered(), 0);
  EXPECT_FALSE(panel->activeSelf());  // "newDownload" is 0: the welcome bonus shows it later
  store().setInt("newDownload", 1);
  startRun(0.1);
  passStartCheck();
  EXPECT_EQ(offered(), 0);
  EXPECT_TRUE(panel->activeSelf());
  // Entry 0 is tinted white and pulses; the others are see-through and still.
  dl::Button& due = *bonus->dailyBonuses[0].bonusButton;
  dl::Button& other = *bonus->dailyBonuses[1].bonusButton;
  EXPECT_EQ(due.getComponent<dl::Image>()->color, dl::Color::white());
  EXPECT_EQ(other.transform().find("Icon")->gameObject().getComponent<dl::Image>()->color.a,
            DailyBonus::kOtherEntryAlpha);
  EXPECT_TRUE(engine.tweens().isTweening(due.getComponent<dl::RectTransform>()));
  EXPECT_FALSE(engine.tweens().isTweening(other.getComponent<dl::RectTransform>()));
}

TEST_F(DailyBonusRun, ClaimGrantsTheEntryAndStoresTheClaim) {
  store().setInt("newDownload", 1);
  startRun(0);
  passStartCheck();
  ASSERT_EQ(offered(), 0);
  bonus->dailyBonuses[0].bonusButton->click();
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(store().getInt("DAILY_BONUS_DONT_SHOW_AGAIN", -1), 0);
  EXPECT_EQ(store().getInt("DAILY_BONUS_NUMBER_", -1), 1);
  // 12:00 at +01:00 is 11:00 UTC.
  EXPECT_EQ(store().getString("DAILY_BONUS_LAST_TIME_"), claimTextAt(0));
  EXPECT_EQ(*decodeClaimTime(claimTextAt(0)),
            Ticks{640'298'736'000'000'000} - duration_cast<Ticks>(hours{1}));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(offered(), kNone);
  EXPECT_EQ(bonus->dailyBonuses[0].bonusButton->transform().localScale(), dl::Vec3(1));
  EXPECT_EQ(engine.tweens().activeCount(), 0);
}

// The stored state after a claim at hour 0 of entry `number - 1`, then a run `hours` later.
TEST_F(DailyBonusRun, DayRulesAndDamagedOrStaleStoredValues) {
  struct Case {
    const char* what;
    double hours;          // of the new run after the claim
    const char* lastTime;  // nullptr: the claim time at hour 0
    int number;            // stored "DAILY_BONUS_NUMBER_"
    int flag;              // stored "DAILY_BONUS_DONT_SHOW_AGAIN"
    int offer;             // the entry offered, or kNone
    int numberAfter;       // "DAILY_BONUS_NUMBER_" once the check is done
    bool timeKept;
  } cases[] = {
      {"less than a day", 10, nullptr, 1, 0, kNone, 1, true},
      {"the next day", 30, nullptr, 1, 0, 1, 1, true},
      {"exactly 24 h", 24, nullptr, 2, 0, 2, 2, true},
      {"two days or more restart", 50, nullptr, 2, 0, 0, 0, false},
      {"an entry number past the last entry", 30, nullptr, 7, 0, 0, 7, true},
      {"a negative entry number", 30, nullptr, -3, 0, 0, -3, true},
      {"a claim time that is not a number", 1, "junk", 2, 0, 0, 2, false},
      {"a claim time in the future (clock set back)", -5, nullptr, 2, 0, kNone, 2, true},
      {"a clock set back by days", -80, nullptr, 1, 0, kNone, 1, true},
      {"the flag already raised on the same day", 3, nullptr, 1, 1, kNone, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().setInt("newDownload", 1);
    store().setString("DAILY_BONUS_LAST_TIME_", c.lastTime ? c.lastTime : claimTextAt(0));
    store().setInt("DAILY_BONUS_NUMBER_", c.number);
    store().setInt("DAILY_BONUS_DONT_SHOW_AGAIN", c.flag);
    startRun(c.hours);
    passStartCheck();
    if (c.numberAfter == 0 && c.number != 0) passStartCheck();  // a restart checks again
    EXPECT_EQ(offered(), c.offer);
    EXPECT_EQ(panel->activeSelf(), c.offer != kNone);
    EXPECT_EQ(store().getInt("DAILY_BONUS_NUMBER_", -1), c.numberAfter);
    EXPECT_EQ(store().hasKey("DAILY_BONUS_LAST_TIME_"), c.timeKept);
  }
}

TEST_F(DailyBonusRun, AClockSetBackPaysNothingUntilItPassesTheLastClaimAgain) {
  store().setInt("newDownload", 1);
  startRun(0);
  passStartCheck();
  ASSERT_EQ(offered(), 0);
  bonus->GiveBonus(0);
  for (int minutes = 1; minutes <= 5; ++minutes) {  // each start a minute further back
    SCOPED_TRACE(minutes);
    startRun(-minutes / 60.0);
    passStartCheck();
    passStartCheck();
    EXPECT_EQ(offered(), kNone);
  }
  startRun(-48);
  passStartCheck();
  passStartCheck();
  EXPECT_EQ(offered(), kNone) << "two days back is no new sequence either";
  EXPECT_EQ(coins(), 500);
  startRun(25);  // a day after the claim: the next entry, as if the clock had never moved
  passStartCheck();
  EXPECT_EQ(offered(), 1);
}

TEST_F(DailyBonusRun, AfterTheLastEntryALaterDayStartsAgainAtEntryZero) {
  store().setInt("newDownload", 1);
  store().setString("DAILY_BONUS_LAST_TIME_", claimTextAt(-30));
  store().setInt("DAILY_BONUS_NUMBER_", 2);
  store().setInt("DAILY_BONUS_DONT_SHOW_AGAIN", 0);
  startRun(0);
  passStartCheck();
  ASSERT_EQ(offered(), 2);
  bonus->GiveBonus(2);
  EXPECT_EQ(store().getInt("Car3", 0), 1);  // the bike screen reads this key
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(store().getInt("DAILY_BONUS_NUMBER_", -1), 0);
  EXPECT_EQ(store().getString("DAILY_BONUS_LAST_TIME_"), claimTextAt(0));
  startRun(10);
  passStartCheck();
  EXPECT_EQ(offered(), kNone);
  startRun(30);
  passStartCheck();
  EXPECT_EQ(offered(), 0);
}

TEST_F(DailyBonusRun, ALaterKeeperOfTheSameRunStepsAsideYetCanRaiseTheFlag) {
  store().setString("DAILY_BONUS_LAST_TIME_", claimTextAt(0));
  store().setInt("DAILY_BONUS_DONT_SHOW_AGAIN", 0);
  startRun(5);
  TimeManagement* first = TimeManagement::instance.get();
  ASSERT_TRUE(first);
  EXPECT_EQ(TimeManagement::wholeDays(first->bonusTimeDifference), 0);
  clock->advance(hours{25});
  dl::Ref<dl::GameObject> later(engine.createObject("TimeManager"));
  later->addComponent<TimeManagement>();
  stepFrames(1);
  EXPECT_FALSE(later);  // removed itself at the end of the frame
  EXPECT_EQ(TimeManagement::instance.get(), first);
  EXPECT_EQ(store().getInt("DAILY_BONUS_DONT_SHOW_AGAIN", -1), 1);
}

}  // namespace
}  // namespace game
