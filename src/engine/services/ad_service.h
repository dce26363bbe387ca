#pragma once
// The advertising service the game's ad code talks to, shaped like a mobile ads SDK: initialise
// with a completion callback, create ads of a format for an ad unit, load them with a request,
// show them, destroy them; each ad reports its events to one listener.
//
// Threading: every operation is called on the main thread. Listeners and the initialisation's
// completion may run on the service's own thread (see ad_types.h).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ad_types.h"

namespace dl {

class Ad {
 public:
  virtual ~Ad() = default;
  virtual AdFormat format() const = 0;
  virtual const std::string& unitId() const = 0;
  // Attaches the listener (an empty one detaches). A detached ad reports nothing more.
  virtual void setListener(AdListener listener) = 0;
  // Starts a load; the listener hears Loaded or FailedToLoad. A banner shows itself once loaded.
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  // Full-screen formats: presents the loaded ad (Opened ... Closed); banners: shows it again.
  virtual void show() = 0;
  // Banners only: takes it off the screen without destroying it.
  virtual void hide() = 0;
  // Removes the ad for good, detaching its listener.
  virtual void destroy() = 0;
};

// What the screen shows of the ads right now, for the overlay that draws them.
struct AdScreenState {
  struct FullScreen {
    uint64_t serial = 0;  // one per presentation
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double seconds = 0;      // length of the video (rewarded) or of the wait before closing
    double secondsLeft = 0;  // of that
    bool canClose = false;
    bool rewarded = false;      // a watched-to-the-end video grants a reward
    bool rewardEarned = false;  // it has been watched to the end
  };
  struct Banner {
    BannerSize size = BannerSize::SmartBanner;
    AdScreenPosition position = AdScreenPosition::Top;
    std::string unitId;
  };
  std::optional<FullScreen> fullScreen;
  std::vector<Banner> banners;
};

class AdService {
 public:
  virtual ~AdService() = default;
  // Starts the service; `done` runs once when it is ready (possibly on the service's thread).
  virtual void initialize(std::function<void()> done) = 0;
  virtual std::shared_ptr<Ad> createBanner(const std::string& unitId, BannerSize size,
                                           AdScreenPosition position) = 0;
  // Interstitial, rewarded video, rewarded interstitial or app-open ad.
  virtual std::shared_ptr<Ad> createFullScreen(
      AdFormat format, const std::string& unitId,
      ScreenOrientation orientation = ScreenOrientation::LandscapeLeft) = 0;
  // Once per frame on the main thread, with the frame's real time (s).
  virtual void frame(double realDt) { (void)realDt; }
  virtual AdScreenState screen() const = 0;
  // The close button of the full-screen ad on screen.
  virtual void closeFullScreen() = 0;
  // Frequency capping, as a network applies it on its side: an interstitial request inside a
  // cap is answered with no fill. A service without capping ignores both.
  virtual void setFrequencyCap(const AdFrequencyCap& cap) { (void)cap; }
  // The app is in active play (a ride runs): no interstitial fills until it is not.
  virtual void setInPlay(bool inPlay) { (void)inPlay; }
};

}  // namespace dl
