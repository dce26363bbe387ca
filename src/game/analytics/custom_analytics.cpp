#include "game/analytics/custom_analytics.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "game/ads/dezov_avu_zaziruz.h"

namespace game {

std::string CustomAnalytics::cleanName(std::string name) {
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
  if (!AnalyticsOKToUse) {
    DezovAvuZaziruz::log("Analytics cannot be used: its dependency was not found");
    return;
  }
  try {
    std::string name = cleanName(eventName);
    if (sendEvent) sendEvent(name);
    dl::log("Analytics: " + name);
  } catch (const std::exception& e) {
    dl::log(std::string("Analytics: Error in Analytics: ") + e.what());
  } catch (...) {
    dl::log("Analytics: Error in Analytics: unknown error");
  }
}

}  // namespace game
