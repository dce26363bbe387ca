// The consent question and the app-open ad at the start of a run.
#include "engine/core/engine.h"
#include "game/ads/consent_script.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/core/prefs.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/consent_dialog.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/ads/service_config.h"

namespace game {
namespace {

// Remembers the order of writes, so "stored before" can be checked.
struct OrderedPrefs : dl::Prefs {
  std::vector<std::string> writes;

 protected:
  // Keys are noted in the order they are persisted, across calls as well as within one. Changes
  // without a value are left out.
  void persist(const Changes& changes) override {
    for (const auto& [key, value] : changes)
      if (value) writes.push_back(key);
  }
};

struct ConsentTest : test::AdsFixture {
  OrderedPrefs* prefs = nullptr;
  // No stored answer means a first run; 0 is a stored no and 1 a stored yes. "ConsentAccepted" is
  // 1 in both cases, as it marks that an answer exists, not what it was.
  void startRun(std::optional<int> storedAnswer, dl::LocalAdNetworkSettings s = {}) {
    auto p = std::make_unique<OrderedPrefs>();
    if (storedAnswer) {
      p->setInt("ConsentValue", *storedAnswer);
      p->setInt("ConsentAccepted", 1);
      // Seeding the stored answer must not count as a write of the run under test.
      p->writes.clear();
    }
    // Taken before the move: the engine owns the prefs, and this pointer is valid only as long as
    // it keeps them.
    prefs = p.get();
    engine.setPrefs(std::move(p));
    // Prefs and network are in place before the scene is built, so its objects meet the stored
    // answer and the test network from their first frame.
    useNetwork(s);
    scene();
  }
  // What every scene brings: the ad manager, the app-open ad manager, the consent object.
  void scene() {
    engine.build([&](dl::Engine& e) {
      AdMobManager& m = e.createObject("AdManager").addComponent<AdMobManager>();
      m.bannerID = "banner";
      e.createObject("AppOpenAdManager").addComponent<AppOpenAdManager>().setAdUnit("open");
      buildConsent(e, ServiceConfig{}.links);
    });
  }
  // The tests also look the dialog up once it is closed, so the search has to reach inactive
  // objects.
  dl::GameObject* dialog() { return engine.find("Consent/Dialog", true); }
  dl::HeadlessDevice& device() { return static_cast<dl::HeadlessDevice&>(engine.device()); }
};

TEST_F(ConsentTest, TheFirstRunAsksAndShowsNoAppOpenAdUntilAnswered) {
  startRun(std::nullopt);
  stepRealSeconds(5);
  ASSERT_TRUE(dialog()->activeInHierarchy());
  EXPECT_FALSE(net->screen().fullScreen) << "no app-open ad over the question";
  EXPECT_TRUE(npaOf(dl::AdFormat::AppOpen).empty());
  // The ad service waits for the answer, so a banner asked for now ends in a log line.
  DezovAvuZaziruz::ShowBannerAd(AdSize::SmartBanner, AdPosition::Top);
  EXPECT_TRUE(dl::logContains("BannerShow! AdMob is Not Initialized yet."));

  ConsentScript::instance->Yes();
  EXPECT_FALSE(dialog()->activeInHierarchy());
  // If the run ended between the two writes, the mark would be missing and the question would come
  // again; the other way round, a mark could stand without its answer.
  EXPECT_EQ(prefs->writes, (std::vector<std::string>{"ConsentValue", "ConsentAccepted"}))
      << "the answer is stored before the mark that there is one";
  EXPECT_EQ(prefs->getInt("ConsentValue", -1), 1);
  stepRealSeconds(3);
  EXPECT_TRUE(dl::logContains("Initialization Successful"));
  // Comparing the whole list checks two things: exactly one request, and "0" for consent given.
  EXPECT_EQ(npaOf(dl::AdFormat::AppOpen), std::vector<std::string>{"0"});
  EXPECT_TRUE(net->screen().fullScreen) << "the app-open ad comes after the answer";
}

TEST_F(ConsentTest, ALaterRunAfterNoStartsAtOnceWithNonPersonalisedAds) {
  startRun(0, {.viewer = dl::AdViewer::Watch});
  stepRealSeconds(0.1);
  EXPECT_FALSE(dialog()->activeInHierarchy());
  // Time for the service to start and for the app-open ad to load, be watched and close.
  stepRealSeconds(8);
  EXPECT_EQ(npaOf(dl::AdFormat::AppOpen), std::vector<std::string>{"1"});
  for (dl::AdFormat f : {dl::AdFormat::Interstitial, dl::AdFormat::Rewarded, dl::AdFormat::Banner})
    for (const std::string& v : npaOf(f))
      EXPECT_EQ(v, "1");
  EXPECT_TRUE(dl::logContains("DarudUruvaz:: Displayed app open ad"));
  EXPECT_TRUE(dl::logContains("DarudUruvaz:: Closed app open ad"));
  // Closing it asked for the top banner, once.
  EXPECT_EQ(npaOf(dl::AdFormat::Banner).size(), 1u);
  ASSERT_EQ(net->screen().banners.size(), 1u);
  EXPECT_EQ(net->screen().banners[0].position, AdPosition::Top);
}

TEST_F(ConsentTest, SceneLoadsBringNoSecondConsentOrAppOpenAd) {
  startRun(1, {.viewer = dl::AdViewer::Watch});
  stepRealSeconds(8);
  for (int i = 0; i < 3; ++i) {
    // Builds a second set of the same objects in the running engine; the copies have to remove
    // themselves.
    scene();  // the scene loaded again
    stepRealSeconds(3);
  }
  EXPECT_EQ(engine.findObjectsOfType<ConsentScript>().size(), 1u);
  EXPECT_EQ(engine.findObjectsOfType<AppOpenAdManager>().size(), 1u);
  EXPECT_EQ(npaOf(dl::AdFormat::AppOpen).size(), 1u) << "one app-open ad per run";
  int starts = 0;
  // The comparison yields 0 or 1, so this counts the lines that match in full.
  for (const std::string& line : dl::logLines())
    starts += line == "Darud Uruvaz:: AdMobManager:: InitializationCalling";
  EXPECT_EQ(starts, 1) << "the service is started once";
}

TEST_F(ConsentTest, AnAppOpenAdThatLoadsWhileFullScreenAdsAreHeldIsNotShown) {
  // The hold is static state that outlives the engine of one test. Releasing it in a destructor
  // keeps it from reaching later tests, even if this one leaves early.
  struct Hold {
    Hold() { DezovAvuZaziruz::HoldFullScreenAds(true); }
    ~Hold() { DezovAvuZaziruz::HoldFullScreenAds(false); }
  };
  {
    Hold hold;  // a replay is watched as it loads
    startRun(1, {.viewer = dl::AdViewer::Watch});
    stepRealSeconds(8);
    // The ad was requested, so the empty screen below is due to the hold and not to a missing ad.
    EXPECT_EQ(npaOf(dl::AdFormat::AppOpen).size(), 1u);
    EXPECT_FALSE(net->screen().fullScreen);
  }
  stepRealSeconds(3);
  EXPECT_FALSE(net->screen().fullScreen) << "the start of the game it was for has passed";
  EXPECT_FALSE(dl::logContains("Displayed app open ad"));
}

TEST_F(ConsentTest, TheLinksOpenThroughTheDevice) {
  startRun(std::nullopt);
  stepFrames(1);
  ConsentScript::instance->openPrivacyPolicy();
  ConsentScript::instance->openTermPolicy();
  EXPECT_EQ(device().openedUrls,
            (std::vector<std::string>{ServiceConfig{}.links.privacyPolicy,
                                      ServiceConfig{}.links.termsAndConditions}));
}

}  // namespace
}  // namespace game
