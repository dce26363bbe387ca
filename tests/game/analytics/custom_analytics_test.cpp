/*
 * Sends design, level, currency and item events into a recording sink, and compares what was sent
 * with what was logged. The analytics code keeps its sink in static state, so the fixture installs
 * a fresh one before each test and takes it out afterwards. Tests can also turn the service off or
 * make the sink throw, and neither may disturb the caller.
 */
#include "game/analytics/custom_analytics.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/engine_fixture.h"

namespace game {
namespace {

// Records what would be sent; can be told to fail like an offline service.
struct FakeSink : dl::AnalyticsSink {
  // One entry per event: the bare name, or name{parameter=value} when it carries a parameter.
  std::vector<std::string> sent;
  bool fail = false;
  bool ready() const override { return true; }
  void logEvent(const std::string& name) override { record(name); }
  // The number is stored as text, so an entry such as {coins=3000} looks the same whether it came
  // in as a number or as a string.
  void logEvent(const std::string& name, const std::string& p, int64_t v) override {
    record(name + "{" + p + "=" + std::to_string(v) + "}");
  }
  void logEvent(const std::string& name, const std::string& p, const std::string& v) override {
    record(name + "{" + p + "=" + v + "}");
  }
  void record(const std::string& s) {
    // Thrown before the entry is added, so a failed event leaves no trace in the list.
    if (fail) throw std::runtime_error("offline");
    sent.push_back(s);
  }
};

struct AnalyticsTest : dl::test::EngineFixture {
  std::shared_ptr<FakeSink> sink = std::make_shared<FakeSink>();
  AnalyticsTest() { CustomAnalytics::useSink(sink); }
  // The sink is shared with static state that outlives the test, so it is taken out here and
  // cannot collect events of a later test.
  ~AnalyticsTest() override { CustomAnalytics::useSink(nullptr); }
  std::vector<std::string>& sent() { return sink->sent; }
};

TEST_F(AnalyticsTest, NotReadySendsNothingAndSaysSoOnce) {
  // The sink itself still reports ready, so this flag alone has to hold the event back.
  CustomAnalytics::AnalyticsOKToUse = false;
  CustomAnalytics::logDesignEvent("User_Selected_Racing_Mode");
  EXPECT_TRUE(sent().empty());
  auto lines = dl::logLines();
  ASSERT_EQ(lines.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the line begins with the prefix.
  EXPECT_EQ(lines[0].rfind("Darud Uruvaz::", 0), 0u) << lines[0];
  EXPECT_FALSE(dl::logContains("Analytics: User"));
}

TEST_F(AnalyticsTest, ReadySendsTheCleanedNameAndLogsIt) {
  CustomAnalytics::logDesignEvent("level one done");
  // Spaces become underscores, and the log line shows the cleaned name, not the one passed in.
  EXPECT_EQ(sent(), (std::vector<std::string>{"level_one_done"}));
  EXPECT_EQ(dl::logLines().back(), "Analytics: level_one_done");
}

TEST_F(AnalyticsTest, ASinkErrorIsLoggedAndSwallowed) {
  sink->fail = true;
  EXPECT_NO_THROW(CustomAnalytics::logDesignEvent("x"));
  EXPECT_EQ(dl::logLines().back(), "Analytics: Error in Analytics: offline");
}

TEST_F(AnalyticsTest, LevelEventsSendOneNameAndLogTheirLines) {
  // The first argument of the three-argument calls is left out of the event name: "w 1", "big
  // jump", "3" sends level_started_big_jump_3. Where it does appear in a log line, as for a failed
  // level, it keeps its space.
  struct Case {
    std::function<void()> call;
    std::string sent;
    std::vector<std::string> lines;
  } cases[] = {
      {[] { CustomAnalytics::logLevelStarted("big jump", "3"); },
       "level_started_big_jump_3",
       {"Analytics: level_started_big_jump_3", "Analytics: logLevelStarted:big_jump:3"}},
      {[] { CustomAnalytics::logLevelStarted("w 1", "big jump", "3"); },
       "level_started_big_jump_3",
       {"Analytics: level_started_big_jump_3"}},
      {[] { CustomAnalytics::logLevelFailed("w 1", "big jump", "3"); },
       "level_failed_big_jump_3",
       {"Analytics: level_failed_big_jump_3", "Analytics: logLevelFailed:w 1:big_jump:3"}},
      {[] { CustomAnalytics::logLevelCompleted("w", "a b", "2"); },
       "level_completed_a_b_2",
       {"Analytics: level_completed_a_b_2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    // Log and sink are both compared as a whole, so each case must start with both empty.
    dl::clearLog();
    sent().clear();
    c.call();
    EXPECT_EQ(sent(), std::vector<std::string>{c.sent});
    EXPECT_EQ(dl::logLines(), c.lines);
  }
}

TEST_F(AnalyticsTest, CurrencyAndItemEventsCarryTheirParameter) {
  CustomAnalytics::spent_virtual_currency("coins", 3000);
  CustomAnalytics::earn_virtual_currency("coins", 500);
  CustomAnalytics::upgrade_item("bike 2", "unlocked");
  // Only event names are cleaned: the parameter "bike 2" goes out with its space.
  EXPECT_EQ(sent(), (std::vector<std::string>{"spend_virtual_currency{coins=3000}",
                                              "earn_virtual_currency{coins=500}",
                                              "item_updrade{bike 2=unlocked}"}));
}

}  // namespace
}  // namespace game
