#pragma once
// The run's outside services: the local ad network (threaded for a window, deterministic for
// headless runs, with the --ads viewer policy) and the analytics sink in the player's data folder.
#include <filesystem>
#include <memory>
#include <optional>

#include "app/options.h"
#include "engine/services/local_ad_network.h"

namespace dl {

class Engine;

LocalAdNetworkSettings adNetworkSettings(const AppOptions& options);
// Whether the autopilot should ask for the offers' videos (headless runs watch them by default).
bool autopilotAcceptsVideos(const AppOptions& options);

// Installs the ad network in `engine` and opens the analytics file in `dataDir` (none: analytics
// stays not ready). Undone by the returned guard's destruction.
class RunServices {
 public:
  RunServices(Engine& engine, const AppOptions& options,
              const std::optional<std::filesystem::path>& dataDir);
  ~RunServices();
  RunServices(const RunServices&) = delete;
};

}  // namespace dl
