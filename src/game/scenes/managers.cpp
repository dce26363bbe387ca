/*
 * Builds the sound manager, the coin wallet, the time keeper and the ad objects, and fills them
 * from the clip set, the garage and the service configuration. buildPersistentManagers is the
 * whole set, and it calls the other two functions. The ad objects take their values from
 * ServiceConfig::current() as they are built, so a configuration loaded after that does not reach
 * them through this code.
 */
#include "game/scenes/managers.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine_services.h"
#include "game/ads/ad_mob_manager.h"
#include "game/ads/ad_overlay.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/consent_dialog.h"
#include "game/ads/service_config.h"
#include "game/audio/sound_manager_script.h"
#include "game/economy/my_store_handler.h"
#include "game/economy/time_management.h"
#include "game/garage/garage.h"

namespace game {

SoundManager_Script& buildSoundManager(dl::Engine& engine, const GameSounds& s) {
  dl::GameObject& sound = createObject(engine, "SoundManager");
  sound.addComponent<dl::AudioListener>();
  auto& manager = sound.addComponent<SoundManager_Script>();
  const char* channels[] = {"Music", "Effects2", "Effects", "Result"};
  for (const char* name : channels)
    createObject(engine, name, &sound.transform()).addComponent<dl::AudioSource>();
  manager.mmSound = s.menuMusic;
  manager.gpSound = s.rideMusic;
  manager.buttonClick = s.click;
  manager.levelFail = s.lose;
  manager.levelComplete = s.win;
  manager.transitionSound = s.transition;
  manager.crowd = s.crowd;
  manager.countdown = s.countdown;
  manager.coins = s.coin;
  return manager;
}

void buildAdManagers(dl::Engine& engine) {
  const ServiceConfig& config = ServiceConfig::current();
  auto& ads = createObject(engine, "AdManager").addComponent<AdMobManager>();
  ads.interID = config.adUnits.interstitial;
  ads.bannerID = config.adUnits.banner;
  ads.BigBannerID = config.adUnits.largeBanner;
  ads.rewardedID = config.adUnits.rewarded;
  ads.rewardedInterstitialID = config.adUnits.rewardedInterstitial;
  ads.RequiredRewardedInter = config.requiredRewardedInter;
  // Filled by position: the gap between interstitials first, then the wait after an app-open ad,
  // both in seconds. Swapped values would still compile.
  ads.frequencyCap = {config.adFrequency.interstitialGapSeconds,
                      config.adFrequency.afterAppOpenSeconds};
  createObject(engine, "AppOpenAdManager")
      .addComponent<AppOpenAdManager>()
      .setAdUnit(config.adUnits.appOpen);
  buildConsent(engine, config.links);
  buildAdOverlay(engine);
}

void buildPersistentManagers(dl::Engine& engine, const Garage* garage) {
  buildSoundManager(engine, gameSounds());

  dl::GameObject& store = createObject(engine, "StoreManager");
  auto& wallet = store.addComponent<MyStoreHandler>();
  // Coins per level by number, prices by product number (bike n and rider n cost entry n).
  wallet.totalRewardsPerLevel = {0, 2000, 2000, 2000, 2000, 2000, 2000};
  // Made on the first call, even when a garage is given, and kept for the run, so g can refer to
  // it. Prices and video reward then come from the same garage, never a mix of the two.
  static const Garage fallback = fallbackGarage();
  const Garage& g = garage ? *garage : fallback;
  wallet.costOfProduct = g.costOfProduct;
  wallet.videoReward = g.videoReward;

  createObject(engine, "TimeManager").addComponent<TimeManagement>();

  buildAdManagers(engine);
}

}  // namespace game
