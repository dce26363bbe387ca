#include "game/analytics/custom_analytics.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/engine_fixture.h"

namespace game {
namespace {

struct AnalyticsTest : dl::test::EngineFixture {
  std::vector<std::string> sent;
  AnalyticsTest() {
    CustomAnalytics::sendEvent = [this](const std::string& name) { sent.push_back(name); };
  }
  ~AnalyticsTest() override {
    CustomAnalytics::AnalyticsOKToUse = false;
    CustomAnalytics::sendEvent = nullptr;
  }
};

TEST_F(AnalyticsTest, NotReadySendsNothingAndSaysSoOnce) {
  CustomAnalytics::AnalyticsOKToUse = false;
  CustomAnalytics::logDesignEvent("User_Selected_Racing_Mode");
  EXPECT_TRUE(sent.empty());
  auto lines = dl::logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Darud Uruvaz::", 0), 0u) << lines[0];
  EXPECT_FALSE(dl::logContains("Analytics: User"));
}

TEST_F(AnalyticsTest, ReadySendsTheCleanedNameAndLogsIt) {
  CustomAnalytics::AnalyticsOKToUse = true;
  CustomAnalytics::logDesignEvent("level one done");
  EXPECT_EQ(sent, (std::vector<std::string>{"level_one_done"}));
  EXPECT_EQ(dl::logLines().back(), "Analytics: level_one_done");
}

TEST_F(AnalyticsTest, ASinkErrorIsLoggedAndSwallowed) {
  CustomAnalytics::AnalyticsOKToUse = true;
  CustomAnalytics::sendEvent = [](const std::string&) { throw std::runtime_error("offline"); };
  EXPECT_NO_THROW(CustomAnalytics::logDesignEvent("x"));
  EXPECT_EQ(dl::logLines().back(), "Analytics: Error in Analytics: offline");
}

}  // namespace
}  // namespace game
