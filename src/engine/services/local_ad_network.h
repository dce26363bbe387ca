#pragma once
// A local, simulated ad network behind AdService: ads fill after a delay with a given fill rate;
// a presented full-screen ad stays on screen, marked as a test ad, until it is closed; a
// rewarded video grants its reward only once it has played to its end, in real time.
//
// Two clocks:
//   - threaded (the game's window): a worker thread answers after real (steady-clock) delays and
//     calls the listeners there, as a phone SDK does;
//   - deterministic (headless runs and tests): nothing runs on its own; frame(realDt) advances a
//     simulated clock and delivers every event that has fallen due, on the calling thread, so a
//     run of fixed-length frames gets its events at fixed frames.
//
// A viewer policy stands in for the person in front of the screen: Player waits for the close
// button (closeFullScreen); Watch lets every video play to the end and then closes it; Close
// closes rewarded videos halfway, before the reward.
//
// Frequency capping: an interstitial counts as not loaded, and its load answers no fill, while
// the app is in play, within the gap after the last interstitial opened, or within the quiet
// time after the app-open ad closed. Rewarded formats are asked for by the player: never capped.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/ad_service.h"

namespace dl {

enum class AdViewer { Player, Watch, Close };

struct LocalAdNetworkSettings {
  bool deterministic = false;
  double initSeconds = 0.5;         // s until initialize() completes
  double loadSeconds = 1.0;         // s until a load answers
  double fillRate = 1.0;            // share of loads that fill, 0..1
  double videoSeconds = 6.0;        // s a rewarded video plays before it grants its reward
  double skipAfterSeconds = 3.0;    // s before an interstitial or app-open ad may be closed
  double viewerDelaySeconds = 0.5;  // s the Watch viewer waits after the end before closing
  AdViewer viewer = AdViewer::Player;
  uint64_t seed = 1;  // fill decisions
};

// One load request as the network received it (for logs and tests).
struct AdRequestRecord {
  AdFormat format;
  std::string unitId;
  AdRequest request;
};

class LocalAdNetwork final : public AdService {
 public:
  explicit LocalAdNetwork(LocalAdNetworkSettings settings = {});
  ~LocalAdNetwork() override;  // stops the worker; ads that outlive it report nothing more

  void initialize(std::function<void()> done) override;
  std::shared_ptr<Ad> createBanner(const std::string& unitId, BannerSize size,
                                   AdScreenPosition position) override;
  std::shared_ptr<Ad> createFullScreen(AdFormat format, const std::string& unitId,
                                       ScreenOrientation orientation) override;
  void frame(double realDt) override;
  AdScreenState screen() const override;
  void closeFullScreen() override;
  void setFrequencyCap(const AdFrequencyCap& cap) override;
  void setInPlay(bool inPlay) override;

  const LocalAdNetworkSettings& settings() const;
  std::vector<AdRequestRecord> requests() const;
  // Reports `event` to `ad`'s listener `delaySeconds` from now, from the network's own thread
  // (deterministic: from frame()). For tests and benchmarks that need a flood of events.
  void inject(const std::shared_ptr<Ad>& ad, const AdEvent& event, double delaySeconds = 0);
  // Events and completions scheduled but not yet delivered.
  size_t pendingEvents() const;

  struct Core;  // shared with the ads it creates

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace dl
