/*
 * Builds a deterministic local network on the first call of service() unless use() chose one
 * before; until either happens, frames pass without creating or advancing anything.
 */
#include "engine/services/ad_network_host.h"

#include "engine/core/engine_services.h"
#include "engine/core/time.h"
#include "engine/services/local_ad_network.h"

namespace dl {

AdNetworkHost::~AdNetworkHost() = default;

AdService& AdNetworkHost::service() {
  if (!service_) {
    LocalAdNetworkSettings s;
    s.deterministic = true;
    service_ = std::make_unique<LocalAdNetwork>(s);
  }
  return *service_;
}

void AdNetworkHost::frameStart() {
  if (service_) service_->frame(timeOf(engine_).unscaledDeltaTime());
}

}  // namespace dl
