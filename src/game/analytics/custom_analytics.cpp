/*
 * Builds event names from level names and numbers and passes them, like the currency and item
 * events, to one shared static sink. The logging calls run their work as a callback inside a
 * common guard, which checks the readiness flag and absorbs exceptions, so a failing sink does not
 * interrupt the caller. useSink has to come first, since the flag starts false.
 */
#include "game/analytics/custom_analytics.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/core/log.h"
#include "game/ads/dezov_avu_zaziruz.h"

namespace game {
namespace {

// The steps every operation shares: the readiness guard, then `send`, with any error logged
// and swallowed.
void guarded(const std::function<void()>& send) {
  if (!CustomAnalytics::AnalyticsOKToUse) {
    DezovAvuZaziruz::log("Analytics cannot be used: its dependency was not found");
    return;
  }
  // The callback holds both the send and its log lines, so when the sink throws, the lines after
  // the send are skipped and just the error line appears.
  try {
    send();
  } catch (const std::exception& e) {
    dl::log(std::string("Analytics: Error in Analytics: ") + e.what());
  } catch (...) {
    dl::log("Analytics: Error in Analytics: unknown error");
  }
}

void sendName(const std::string& name) {
  // The flag is public and can be true with no sink set; the name is then dropped.
  if (auto& s = CustomAnalytics::sink) s->logEvent(name);
}

}  // namespace

void CustomAnalytics::useSink(std::shared_ptr<dl::AnalyticsSink> s) {
  sink = std::move(s);
  // Readiness is sampled once, here; a sink that becomes ready later needs another useSink call.
  // The member is tested because s has been moved from.
  AnalyticsOKToUse = sink && sink->ready();
}

std::string CustomAnalytics::cleanName(std::string name) {
  // Two blanks in a row give two underscores; tabs stay as they are.
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
  guarded([&] {
    std::string name = cleanName(eventName);
    sendName(name);
    dl::log("Analytics: " + name);
  });
}

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
  guarded([&] {
    std::string l = cleanName(level);
    // Level "Big Hill" with number "3" gives level_started_Big_Hill_3; levelNo is not cleaned.
    sendName("level_started_" + l + "_" + levelNo);
    dl::log("Analytics: level_started_" + l + "_" + levelNo);
    dl::log("Analytics: logLevelStarted:" + l + ":" + levelNo);
  });
}

// The world is ignored, so equal level names and numbers in two worlds give the same event.
void CustomAnalytics::logLevelStarted(const std::string&, const std::string& level,
                                      const std::string& levelNo) {
  guarded([&] {
    std::string l = cleanName(level);
    sendName("level_started_" + l + "_" + levelNo);
    dl::log("Analytics: level_started_" + l + "_" + levelNo);
  });
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
  guarded([&] {
    std::string l = cleanName(level);
    sendName("level_failed_" + l + "_" + levelNo);
    dl::log("Analytics: level_failed_" + l + "_" + levelNo);
  });
}

void CustomAnalytics::logLevelFailed(const std::string& world, const std::string& level,
                                     const std::string& levelNo) {
  guarded([&] {
    std::string l = cleanName(level);
    sendName("level_failed_" + l + "_" + levelNo);
    dl::log("Analytics: level_failed_" + l + "_" + levelNo);
    // The world reaches this log line but not the event sent.
    dl::log("Analytics: logLevelFailed:" + world + ":" + l + ":" + levelNo);
  });
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
  guarded([&] {
    std::string l = cleanName(level);
    sendName("level_completed_" + l + "_" + levelNo);
    dl::log("Analytics: level_completed_" + l + "_" + levelNo);
  });
}

void CustomAnalytics::logLevelCompleted(const std::string&, const std::string& level,
                                        const std::string& levelNo) {
  logLevelCompleted(level, levelNo);
}

void CustomAnalytics::spent_virtual_currency(const std::string& currency, int amount) {
  guarded([&] {
    // The currency name goes out uncleaned, and success writes no log line.
    if (sink) sink->logEvent("spend_virtual_currency", currency, static_cast<int64_t>(amount));
  });
}

void CustomAnalytics::earn_virtual_currency(const std::string& currency, int amount) {
  guarded([&] {
    if (sink) sink->logEvent("earn_virtual_currency", currency, static_cast<int64_t>(amount));
  });
}

void CustomAnalytics::upgrade_item(const std::string& name, const std::string& details) {
  guarded([&] {
    if (sink) sink->logEvent("item_updrade", name, details);
  });
}

}  // namespace game
