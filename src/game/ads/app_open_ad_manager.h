#pragma once
// Shows one full-screen app-open ad when the game starts: it loads the ad once the player has
// answered the consent question (never over the question itself), shows it the first time a
// load succeeds, and asks for the top smart banner when the player dismisses it. Talks to the ad
// service directly; one instance per run.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/ad_service.h"
#include "game/ads/ad_event_inbox.h"

namespace game {

class AppOpenAdManager : public dl::Component {
 public:
  static inline dl::Ref<AppOpenAdManager> instance;
  static AppOpenAdManager* Instance() { return instance.get(); }

  bool firstRunOnly = true;  // show the next successfully loaded ad at once, then clear

  void LoadAd();
  void ShowAdIfAvailable();
  void Debugger(const std::string& msg) const;

  void setAdUnit(std::string id) { AppOpenID = std::move(id); }
  bool hasAd() const { return ad != nullptr; }
  bool showingAd() const { return isShowingAd; }

 protected:
  void start() override;
  void frameStep() override;
  void onDestroy() override;

 private:
  void handle(const dl::AdEvent& e);

  std::string AppOpenID;
  std::shared_ptr<dl::Ad> ad;       // the loaded ad; none after it is shown or fails
  std::shared_ptr<dl::Ad> loading;  // the ad being loaded
  bool isShowingAd = false;
  bool handlersRegistered = false;
  bool waitingForConsent = false;
  std::shared_ptr<AdEventInbox> inbox_ = std::make_shared<AdEventInbox>();
  std::vector<PendingAdEvent> drained_;
};

}  // namespace game
