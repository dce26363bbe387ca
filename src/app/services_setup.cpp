/*
 * Derives the ad network's settings from the run's options and installs the network and the
 * analytics sink. The autopilot's answer comes from the same settings function, so it agrees with
 * the viewer the network was given. The sink is set by a static call, not on the engine, so the
 * destructor clears it.
 */
#include "app/services_setup.h"

#include "engine/services/ad_network_host.h"
#include "engine/services/json_lines_analytics.h"
#include "game/analytics/custom_analytics.h"

namespace dl {

LocalAdNetworkSettings adNetworkSettings(const AppOptions& o) {
  LocalAdNetworkSettings s;
  // Headless runs repeat exactly: events fall due at fixed frames of the fixed frame time.
  s.deterministic = o.headless;
  // Only an empty policy in a headless run becomes "watch"; an unknown word leaves the default
  // settings.
  std::string policy = o.ads.empty() && o.headless ? "watch" : o.ads;
  if (policy == "watch") s.viewer = AdViewer::Watch;
  if (policy == "close") s.viewer = AdViewer::Close;
  if (policy == "nofill") s.fillRate = 0.0;
  return s;
}

bool autopilotAcceptsVideos(const AppOptions& o) {
  return adNetworkSettings(o).viewer == AdViewer::Watch;
}

RunServices::RunServices(Engine& engine, const AppOptions& o,
                         const std::optional<std::filesystem::path>& dataDir) {
  systemOf<AdNetworkHost>(engine).use(std::make_unique<LocalAdNetwork>(adNetworkSettings(o)));
  if (dataDir)
    game::CustomAnalytics::useSink(
        std::make_shared<JsonLinesAnalytics>(*dataDir / "analytics.jsonl"));
  else
    game::CustomAnalytics::useSink(nullptr);
}

RunServices::~RunServices() {
  game::CustomAnalytics::useSink(nullptr);
}

}  // namespace dl
