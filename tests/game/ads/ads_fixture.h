#pragma once
// An engine with a deterministic local ad network and the run's ad manager.
#include <memory>

#include "engine/core/game_object.h"
#include "engine/services/ad_network_host.h"
#include "engine/services/local_ad_network.h"
#include "game/ads/ad_mob_manager.h"
#include "support/engine_fixture.h"

namespace game::test {

class AdsFixture : public dl::test::EngineFixture {
 protected:
  void useNetwork(dl::LocalAdNetworkSettings s = {}) {
    s.deterministic = true;
    auto owned = std::make_unique<dl::LocalAdNetwork>(s);
    net = owned.get();
    system<dl::AdNetworkHost>().use(std::move(owned));
  }
  AdMobManager& addManager() {
    if (!net) useNetwork();
    auto& m = createObject("AdManager").addComponent<AdMobManager>();
    m.interID = "inter";
    m.bannerID = "banner";
    m.BigBannerID = "rect";
    m.rewardedID = "rewarded";
    m.rewardedInterstitialID = "rewarded-inter";
    return m;
  }
  // A manager whose service has started (with `consent`) and whose ads have loaded.
  AdMobManager& readyManager(bool consent = true) {
    AdMobManager& m = addManager();
    m.initializeAds(consent, nullptr);
    stepRealSeconds(2.0);
    return m;
  }
  // The extras of every load request of `format` so far.
  std::vector<std::string> npaOf(dl::AdFormat format) const {
    std::vector<std::string> out;
    for (const auto& r : net->requests())
      if (r.format == format)
        out.push_back(r.request.extras.count("npa") ? r.request.extras.at("npa") : "-");
    return out;
  }

  dl::LocalAdNetwork* net = nullptr;
};

}  // namespace game::test
