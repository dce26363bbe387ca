#pragma once
// Named design events of the game (mode choice, level start, pause, completion, failure).
// Nothing is sent while AnalyticsOKToUse is false; each call then writes one not-ready line.
#include <functional>
#include <string>

namespace game {

class CustomAnalytics {
 public:
  static inline bool AnalyticsOKToUse = false;
  // Where events go once the service is ready; empty until an analytics sink is wired in.
  // It may throw: the error is logged and the event is lost.
  static inline std::function<void(const std::string& name)> sendEvent;

  // Sends `eventName` with every blank replaced by "_" and logs "Analytics: " + that name.
  static void logDesignEvent(const std::string& eventName);

  static std::string cleanName(std::string name);
};

}  // namespace game
