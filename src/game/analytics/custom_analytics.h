#pragma once
// Named events of the game (mode choice, level start, pause, completion, failure, and level,
// currency and item events) sent to the run's analytics sink. Nothing is sent while
// AnalyticsOKToUse is false; each call then writes one not-ready line. Main thread only.
#include <memory>
#include <string>

#include "engine/services/analytics_sink.h"

namespace game {

class CustomAnalytics {
 public:
  static inline bool AnalyticsOKToUse = false;
  // Where events go. It may throw: the error is logged and the event is lost.
  static inline std::shared_ptr<dl::AnalyticsSink> sink;

  // Makes `s` the sink; analytics may be used from now on exactly when it is ready (its file
  // is open). None: not ready.
  static void useSink(std::shared_ptr<dl::AnalyticsSink> s);

  // Sends `eventName` with every blank replaced by "_" and logs "Analytics: " + that name.
  static void logDesignEvent(const std::string& eventName);
  static void logLevelStarted(const std::string& level, const std::string& levelNo);
  static void logLevelStarted(const std::string& world, const std::string& level,
                              const std::string& levelNo);
  static void logLevelFailed(const std::string& level, const std::string& levelNo);
  static void logLevelFailed(const std::string& world, const std::string& level,
                             const std::string& levelNo);
  static void logLevelCompleted(const std::string& level, const std::string& levelNo);
  static void logLevelCompleted(const std::string& world, const std::string& level,
                                const std::string& levelNo);
  static void spent_virtual_currency(const std::string& currency, int amount);
  static void earn_virtual_currency(const std::string& currency, int amount);
  static void upgrade_item(const std::string& name, const std::string& details);

  static std::string cleanName(std::string name);
};

}  // namespace game
