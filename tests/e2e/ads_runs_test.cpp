// Whole runs of the program, headless, with the local ad network: the consent question of a
// first run, the ride's rewarded videos under each viewer policy, and the analytics file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/store/sqlite_prefs.h"
#include "game/ads/ad_mob_manager.h"

namespace dl::test {
namespace {

// Drives the program from end to end: a test builds its options, run() writes the script to a
// file, calls runGame in this process and returns the exit code, which the tests require to be 0.
// The data folder lies under a directory of the test's own, so successive runs within one test
// share saved preferences unless the test clears them, while separate tests share none. The log is
// held in the process and emptied at the start of each run, so checks made after a run see that
// run alone.
class AdsRun : public ::testing::Test {
 protected:
  AdsRun() {
    setLogEcho(false);
    // The process id and the test name together keep tests apart even when several test processes
    // run at once.
    dir = std::filesystem::temp_directory_path() /
          ("dirtline-ads-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what an interrupted process with the same id may have left, since old preferences
    // would change how a run begins.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~AdsRun() override {
    setLogEcho(true);
    std::filesystem::remove_all(dir);
  }

  // Runs the program headless with `script`; the exit code.
  int run(AppOptions o, const std::string& script) {
    // Without this, a second run in the same test would still hold the first one's lines: "Giving
    // Reward" from a watched video would break the nolog check of the closed one.
    clearLog();
    // The options came by value, so the caller's copy stays as it was and can serve for another
    // run.
    o.headless = true;
    std::filesystem::path file = dir / "run.script";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before runGame reads it.
    std::ofstream(file) << script;
    o.script = file.string();
    return runGame(o);
  }
  AppOptions ride(int mode, int level, const std::string& ads, bool dataDir = true) {
    AppOptions o;
    o.rideMode = mode;
    o.rideLevel = level;
    o.ads = ads;
    // Left at its default when dataDir is false, which is how the analytics test rides without a
    // data folder.
    if (dataDir) o.dataDir = (dir / "data").string();
    return o;
  }

  std::filesystem::path dir;
};

TEST_F(AdsRun, TheFirstRunAsksAndALaterRunAfterNoDoesNot) {
  AppOptions first;
  first.dataDir = (dir / "data").string();
  EXPECT_EQ(run(first,
                "wait active Consent/Dialog 10\n"
                "wait real 3\n"
                "expect nolog \"DarudUruvaz:: Displayed app open ad\"\n"
                "click Consent/Dialog/Panel/Yes\n"
                "expect pref int ConsentValue 1\n"
                "expect pref int ConsentAccepted 1\n"
                "wait real 3\n"
                "expect log \"Initialization Successful\"\n"
                "expect log \"ads: load Interstitial dirtline-test-interstitial npa=0\"\n"
                "expect log \"ads: load Rewarded dirtline-test-rewarded npa=0\"\n"
                "expect nolog \"npa=1\"\n"),
            0);

  // A player who said No on a first run.
  {
    // The inner scope closes this handle before the next run opens the same store. ConsentAccepted
    // keeps the 1 the first run saved; only the answer itself changes, from 1 to 0.
    auto prefs = openPlayerPrefs(dir / "data");
    prefs->setInt("ConsentValue", 0);
  }
  AppOptions later = first;
  later.ads = "watch";
  EXPECT_EQ(run(later,
                "wait real 1\n"
                "expect inactive Consent/Dialog\n"
                "wait log \"DarudUruvaz:: Closed app open ad\" 20\n"
                "wait real 2\n"
                "expect log \"DarudUruvaz:: Displayed app open ad\"\n"
                "expect log \"ads: load AppOpen dirtline-test-app-open npa=1\"\n"
                "expect log \"===================Banner Request\"\n"
                "expect nolog \"npa=0\"\n"),
            0);
}

// The pro level's clock runs out on a rider who only brakes (the boost offer declined first).
const char* kProClockRunsOut =
    "set pref int ConsentAccepted 1\n"
    "wait active RideCanvas/BoostOffer 10\n"
    "click RideCanvas/BoostOffer/Panel/Decline\n"
    "wait active RideCanvas/ObjectiveDialog 10\n"
    "click RideCanvas/ObjectiveDialog/Panel/Ok\n"
    "key down space\n"  // the brake, held: Down would reverse over the level's edge
    "wait active RideCanvas/TimeOffer 200\n"
    "wait real 1\n"
    "click RideCanvas/TimeOffer/Panel/Watch\n";

TEST_F(AdsRun, TheExtraTimeVideoAddsTimeOnlyWhenWatchedToItsEnd) {
  EXPECT_EQ(run(ride(2, 1, "watch"), std::string(kProClockRunsOut) +
                                         "wait inactive RideCanvas/TimeOffer 15\n"
                                         "wait real 1\n"
                                         "expect text RideCanvas/ClockPanel/Clock \"0 : 38\"\n"
                                         "expect inactive RideCanvas/TimeOverDialog\n"),
            0);
  // Same ride, but the viewer closes the video early: the offer has to stay up with no reward
  // given. The 2 s wait outlasts the 1 s reload delay that the log announces.
  EXPECT_EQ(run(ride(2, 1, "close"), std::string(kProClockRunsOut) +
                                         "wait log \"HandleRewardedAdClosed event received\" 15\n"
                                         "wait real 2\n"
                                         "expect active RideCanvas/TimeOffer\n"
                                         "expect nolog \"Giving Reward\"\n"
                                         "expect log \"RewardedAd reload in 1 s\"\n"
                                         "expect log \"Loading RewardedAd\"\n"
                                         "expect inactive RideCanvas/TimeOverDialog\n"),
            0);
}

// From 2500 coins, finishing this level pays 2000, giving 4500; a watched video adds another 2000,
// giving 6500. With nofill the button is still clicked, but the balance stays at 4500.
TEST_F(AdsRun, TheCoinVideoOnTheCompletionScreenPaysOnlyWhenAVideoFills) {
  struct Case {
    const char* ads;
    // Kept as text because it is spliced into the script's last line.
    const char* balance;
  } cases[] = {{"watch", "6500"}, {"nofill", "4500"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ads);
    // Each case starts from a fresh data folder, so progress and coins saved by the one before
    // cannot leak in.
    std::filesystem::remove_all(dir / "data");
    AppOptions o = ride(0, 1, c.ads);
    o.autoplay = true;
    EXPECT_EQ(run(o, std::string("set pref int totalCoins_Earned 2500\n"
                                 "wait active RideCanvas/LevelComplete 200\n"
                                 "wait real 1.5\n"
                                 "click RideCanvas/LevelComplete/Panel/CoinsVideo\n"
                                 "wait real 12\n"
                                 "expect pref int totalCoins_Earned ") +
                         c.balance + "\n"),
              0);
  }
}

// Every JSON line of `file`, parsed; fails the test on a line that is not valid JSON.
std::vector<nlohmann::json> jsonLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions turned off, a bad line comes back as a discarded value, so the failure can
    // show the line's text instead of ending in a throw.
    auto j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << line;
    out.push_back(j);
  }
  return out;
}

TEST_F(AdsRun, ARideWritesItsAnalyticsEventsWhenThereIsADataFolder) {
  const char* script =
      "wait active RideCanvas/Controls 30\n"
      "wait real 1\n"
      "click RideCanvas/Controls/Extras/Pause\n"
      "wait real 1\n"
      "click RideCanvas/PauseDialog/Panel/Resume\n"
      "wait active RideCanvas/LevelComplete 200\n"
      "wait real 1\n";
  AppOptions o = ride(0, 1, "watch");
  o.autoplay = true;
  ASSERT_EQ(run(o, script), 0);
  std::vector<std::string> names;
  for (const auto& j : jsonLines(dir / "data" / "analytics.jsonl")) {
    names.push_back(j.at("name").get<std::string>());
    EXPECT_TRUE(j.at("time").is_string());
  }
  // Comparing the whole list also catches a repeated, extra or misplaced event, and a missing
  // file, which reads as an empty list.
  EXPECT_EQ(names,
            (std::vector<std::string>{"User_RacingMod_LevelStarted_1",
                                      "User_RacingMod_LevelPause_1", "User_Completed_Racing_1"}));

  // Without a data folder: no file, one not-ready line per event.
  AppOptions none = ride(0, 1, "watch", false);
  none.autoplay = true;
  ASSERT_EQ(run(none, script), 0);
  int notReady = 0;
  // Adds 1 for each line equal to the whole message. The script is the same as before, so its
  // start, pause and completion events should give 3.
  for (const std::string& line : logLines())
    notReady += line == "Darud Uruvaz::Analytics cannot be used: its dependency was not found";
  EXPECT_EQ(notReady, 3);
  EXPECT_FALSE(logContains("Analytics: User_"));
}

}  // namespace
}  // namespace dl::test
