/*
 * Simulates an ad network inside the process: loads, presentations and reports happen after set
 * delays, with no ad fetched. Each operation changes an ad's state under the core's mutex and puts
 * its consequences on a queue ordered by due time. Tasks that fall due check that they still apply
 * and collect events, which reach the listeners only after the mutex is released. A worker thread
 * drives this on the steady clock; in deterministic mode frame() does it on a clock that only its
 * own time steps advance. Where both locks are needed, `delivery` is taken before `mutex`.
 */
#include "engine/services/local_ad_network.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "engine/core/device.h"
#include "engine/core/log.h"

namespace dl {
namespace {

// A load goes from Loading to Loaded, or back to Idle without a fill. A full-screen ad passes
// through Shown to Idle, so it needs a new load before each show; a banner stays Loaded while on
// screen. Nothing leaves Destroyed.
enum class Phase { Idle, Loading, Loaded, Shown, Destroyed };

bool isRewardedFormat(AdFormat f) {
  return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}

constexpr int64_t kPaidMicros = 1500;  // what a test impression "earns"

}  // namespace

// The state of one ad, guarded by the core's mutex (the listener also by its delivery lock).
struct AdState {
  AdFormat format = AdFormat::Banner;
  std::string unitId;
  BannerSize size = BannerSize::SmartBanner;
  AdScreenPosition position = AdScreenPosition::Top;
  Phase phase = Phase::Idle;
  // Grows with each load, so the outcome of an earlier load can be told from the latest one.
  uint64_t loadSerial = 0;
  // Independent of the phase: a banner hidden while it loads stays off the screen once loaded,
  // until show().
  bool hidden = false;
  AdListener listener;
};

// Shared by the network and its ads, so an ad that outlives the network still has valid locks and
// state; what it schedules then is never run.
struct LocalAdNetwork::Core {
  // One event for one ad's listener, or a plain completion.
  struct Delivery {
    // Weak, so a waiting event does not keep its ad alive; the event is dropped if the ad is gone
    // by then.
    std::weak_ptr<AdState> ad;
    AdEvent event;
    std::function<void()> completion;
  };
  using Task = std::function<void(Core&, std::vector<Delivery>&)>;

  struct Presentation {
    std::weak_ptr<AdState> ad;
    uint64_t serial = 0;
    double start = 0;   // s on the network's clock
    double length = 0;  // s of video (rewarded) or of the wait before closing
    bool rewarded = false;
    bool rewardEarned = false;
  };

  explicit Core(const LocalAdNetworkSettings& s) : settings(s), rng(s.seed) {}

  LocalAdNetworkSettings settings;
  // Guards the queue, the clock and the ads' changing state. It is not recursive and must be free
  // while listeners and completions run, since they may call back into the service.
  mutable std::mutex mutex;
  // Held while a listener runs; attaching or detaching waits for it, so a detached listener is
  // never called afterwards. Recursive: a deterministic delivery runs on the main thread, whose
  // listener may replace listeners.
  std::recursive_mutex delivery;
  std::condition_variable wake;
  // The sequence number keeps keys unique and equal times in order: tasks due at 2.0 s with
  // numbers 5 and 6 run as 5, then 6.
  std::map<std::pair<double, uint64_t>, Task> queue;  // by due time, then order of scheduling
  uint64_t sequence = 0;
  double simulatedNow = 0;
  std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
  bool stopping = false;
  std::thread worker;
  std::mt19937_64 rng;
  std::vector<std::weak_ptr<AdState>> banners;
  std::optional<Presentation> presented;
  uint64_t presentations = 0;
  std::vector<AdRequestRecord> requests;
  AdFrequencyCap cap;
  bool inPlay = false;
  std::optional<double> lastInterstitialOpened;  // s on the network's clock
  std::optional<double> appOpenClosed;

  // Whether an interstitial may fill now; callers hold `mutex`.
  bool interstitialCapped() const {
    // Play blocks interstitials whatever the gaps. Otherwise, with a gap of 30 s and an opening at
    // 100 s, a request at 120 s is capped (20 < 30) and one at 130 s is not. A gap of 0 never
    // caps.
    if (inPlay) return true;
    const double t = now();
    if (lastInterstitialOpened && t - *lastInterstitialOpened < cap.interstitialGapSeconds)
      return true;
    return appOpenClosed && t - *appOpenClosed < cap.afterAppOpenSeconds;
  }
  bool capped(const AdState& ad) const {
    return ad.format == AdFormat::Interstitial && interstitialCapped();
  }

  // Seconds on the network's clock; callers hold `mutex` (deterministic time lives under it).
  double now() const {
    if (settings.deterministic) return simulatedNow;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch).count();
  }

  // Callers hold `mutex`. A negative delay counts as 0, and even then the task waits for the
  // worker or the next frame() instead of running inside the call. The wake-up lets the worker
  // notice a task due sooner than the one it waits for.
  void schedule(double delay, Task task) {
    queue.emplace(std::make_pair(now() + std::max(0.0, delay), sequence++), std::move(task));
    wake.notify_one();
  }

  static void push(std::vector<Delivery>& out, const std::shared_ptr<AdState>& ad, AdEventType type,
                   std::string message = {}) {
    AdEvent e;
    e.type = type;
    e.message = std::move(message);
    out.push_back({ad, std::move(e), {}});
  }

  // Runs every task due by now; `mutex` held.
  void runDue(std::vector<Delivery>& out) {
    // The time is read once, so a long run of tasks cannot keep extending itself as the real clock
    // moves on.
    double t = now();
    while (!queue.empty() && queue.begin()->first.first <= t) {
      // The task leaves the queue before it runs, so it could schedule others without disturbing
      // its own entry.
      Task task = std::move(queue.begin()->second);
      queue.erase(queue.begin());
      task(*this, out);
    }
  }

  // Calls the listeners, without `mutex`.
  void deliver(std::vector<Delivery>& out) {
    for (Delivery& d : out) {
      // Taken anew for each delivery, so another thread can attach or destroy between two events
      // but not in the middle of one.
      std::lock_guard hold(delivery);
      if (d.completion) {
        d.completion();
        continue;
      }
      AdListener listener;
      {
        std::lock_guard lock(mutex);
        auto ad = d.ad.lock();
        // Checked at delivery, not when the event was collected: if a listener destroys its ad on
        // Opened, the Impression and Paid of the same batch are dropped.
        if (!ad || ad->phase == Phase::Destroyed) continue;
        // A copy, so the call runs without `mutex` and stays valid even if the listener replaces
        // itself.
        listener = ad->listener;
      }
      if (listener) listener(d.event);
    }
    out.clear();
  }

  // After each wait the loop starts over and looks at the queue again, which covers spurious
  // wake-ups, a stop and a newly scheduled earlier task alike. The lock is given up only while
  // waiting and while delivering.
  void workerLoop() {
    std::vector<Delivery> out;
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (queue.empty()) {
        wake.wait(lock);
        continue;
      }
      double wait = queue.begin()->first.first - now();
      if (wait > 0) {
        wake.wait_for(lock, std::chrono::duration<double>(wait));
        continue;
      }
      runDue(out);
      lock.unlock();
      deliver(out);
      lock.lock();
    }
  }

  // Ends the presentation `serial` (if it is still on screen) with a Closed event.
  void closePresentation(uint64_t serial, std::vector<Delivery>& out) {
    // The serial makes a late close harmless: if presentation 1 was closed by hand and 2 is now on
    // screen, the timer of 1 finds another serial and does nothing.
    if (!presented || presented->serial != serial) return;
    auto ad = presented->ad.lock();
    presented.reset();
    if (ad && ad->phase != Phase::Destroyed) {
      ad->phase = Phase::Idle;
      if (ad->format == AdFormat::AppOpen) appOpenClosed = now();
      push(out, ad, AdEventType::Closed);
    }
  }

  bool canClose(const Presentation& p) const {
    // A rewarded video can be closed at any time, at the cost of its reward; other formats only
    // after their wait. The small tolerance absorbs rounding when many frame times are added up.
    return p.rewarded || now() - p.start >= p.length - 1e-9;
  }
};

namespace {

class LocalAd final : public Ad {
 public:
  LocalAd(std::shared_ptr<LocalAdNetwork::Core> core, std::shared_ptr<AdState> state)
      : core_(std::move(core)), state_(std::move(state)) {}
  // An ad dropped without destroy() is still taken off the screen and detached; after an explicit
  // destroy() this does nothing.
  ~LocalAd() override { destroy(); }

  // Format and unit id are read without the lock because they are set before the ad is handed out
  // and not changed afterwards.
  AdFormat format() const override { return state_->format; }
  const std::string& unitId() const override { return state_->unitId; }
  const std::shared_ptr<AdState>& state() const { return state_; }

  void setListener(AdListener listener) override {
    // Waits for a listener running on another thread. On the same thread the recursive lock lets a
    // listener replace itself.
    std::lock_guard hold(core_->delivery);
    std::lock_guard lock(core_->mutex);
    if (state_->phase != Phase::Destroyed) state_->listener = std::move(listener);
  }

  void load(const AdRequest& request) override {
    using Core = LocalAdNetwork::Core;
    std::lock_guard lock(core_->mutex);
    if (state_->phase == Phase::Destroyed) return;
    // Loading again gives up an ad that was already loaded.
    state_->phase = Phase::Loading;
    uint64_t serial = ++state_->loadSerial;
    core_->requests.push_back({state_->format, state_->unitId, request});
    std::string line = std::string("ads: load ") + adFormatName(state_->format) + " " +
                       escapedForLog(state_->unitId);
    for (const auto& [k, v] : request.extras)
      line += " " + k + "=" + v;
    log(line);
    std::weak_ptr<AdState> weak = state_;
    core_->schedule(core_->settings.loadSeconds, [weak, serial](Core& c,
                                                                std::vector<Core::Delivery>& out) {
      auto ad = weak.lock();
      // With two loads in quick succession, the first task carries serial 1, finds loadSerial at 2
      // and stays silent, so only the second load is answered.
      if (!ad || ad->phase != Phase::Loading || ad->loadSerial != serial) return;
      // Drawn before the cap is looked at, so caps do not shift the random sequence, and a seed
      // gives the same draws for the same order of loads. The draw is at least 0, so a fill rate
      // of 0 never fills.
      bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(c.rng) < c.settings.fillRate;
      const bool capped = c.capped(*ad);
      ad->phase = filled && !capped ? Phase::Loaded : Phase::Idle;
      if (ad->phase == Phase::Loaded)
        Core::push(out, ad, AdEventType::Loaded);
      else
        Core::push(out, ad, AdEventType::FailedToLoad,
                   capped ? "No fill (frequency cap)" : "No fill");
    });
  }

  bool isLoaded() const override {
    std::lock_guard lock(core_->mutex);
    // A loaded interstitial reports false while a cap holds and true again once it ends, without a
    // new load, because the phase is left alone.
    return state_->phase == Phase::Loaded && !core_->capped(*state_);
  }

  void show() override {
    using Core = LocalAdNetwork::Core;
    std::lock_guard lock(core_->mutex);
    Core& c = *core_;
    if (state_->phase == Phase::Destroyed) return;
    if (state_->format == AdFormat::Banner) {
      state_->hidden = false;
      return;
    }
    std::weak_ptr<AdState> weak = state_;
    // Failures go through the queue too, so the listener hears them from the usual delivery and
    // never from within show(). `why` is kept as a pointer, so it must be a string literal.
    auto failLater = [&](const char* why) {
      c.schedule(0, [weak, why](Core&, std::vector<Core::Delivery>& out) {
        if (auto ad = weak.lock()) Core::push(out, ad, AdEventType::FailedToShow, why);
      });
    };
    if (state_->phase != Phase::Loaded) return failLater("The ad is not loaded");
    if (c.presented) return failLater("Another ad is on screen");
    if (c.capped(*state_)) return failLater("No fill (frequency cap)");
    // Set after the cap check, or the ad would cap itself. The gap counts from this call, not from
    // the delivery of Opened.
    if (state_->format == AdFormat::Interstitial) c.lastInterstitialOpened = c.now();
    state_->phase = Phase::Shown;
    Core::Presentation p;
    p.ad = state_;
    p.serial = ++c.presentations;
    p.start = c.now();
    p.rewarded = isRewardedFormat(state_->format);
    p.length = p.rewarded ? c.settings.videoSeconds : c.settings.skipAfterSeconds;
    c.presented = p;
    uint64_t serial = p.serial;
    c.schedule(0, [weak](Core&, std::vector<Core::Delivery>& out) {
      auto ad = weak.lock();
      if (!ad) return;
      Core::push(out, ad, AdEventType::Opened);
      Core::push(out, ad, AdEventType::Impression);
      AdEvent paid;
      paid.type = AdEventType::Paid;
      // 1500 micros are 0.0015 of the currency unit.
      paid.valueMicros = kPaidMicros;
      paid.currency = "USD";
      out.push_back({ad, paid, {}});
    });
    // Scheduled before the viewer's close: with a viewer delay of 0 both can fall due at the same
    // time, and the reward must come first, while the presentation still exists.
    if (p.rewarded)
      c.schedule(p.length, [weak, serial](Core& core, std::vector<Core::Delivery>& out) {
        if (!core.presented || core.presented->serial != serial) return;  // closed early
        core.presented->rewardEarned = true;
        if (auto ad = weak.lock()) Core::push(out, ad, AdEventType::RewardEarned);
      });
    // Negative means no simulated viewer closes the ad; it then stays until closeFullScreen() or
    // destroy(). A closing viewer leaves a 30 s video at 15 s, before the reward falls due.
    double closeAfter = -1;
    if (c.settings.viewer == AdViewer::Watch)
      closeAfter = p.length + c.settings.viewerDelaySeconds;
    else if (c.settings.viewer == AdViewer::Close)
      closeAfter = p.rewarded ? p.length / 2 : p.length + c.settings.viewerDelaySeconds;
    if (closeAfter >= 0)
      c.schedule(closeAfter, [serial](Core& core, std::vector<Core::Delivery>& out) {
        core.closePresentation(serial, out);
      });
  }

  void hide() override {
    std::lock_guard lock(core_->mutex);
    if (state_->format == AdFormat::Banner) state_->hidden = true;
  }

  void destroy() override {
    // Once this returns, no listener of the ad is running on another thread and none will be
    // called again.
    std::lock_guard hold(core_->delivery);
    std::lock_guard lock(core_->mutex);
    if (state_->phase == Phase::Destroyed) return;
    state_->phase = Phase::Destroyed;
    state_->listener = nullptr;
    // Frees the screen for the next ad. No Closed event follows, as the listener is already
    // detached.
    if (core_->presented && core_->presented->ad.lock() == state_) core_->presented.reset();
  }

 private:
  std::shared_ptr<LocalAdNetwork::Core> core_;
  std::shared_ptr<AdState> state_;
};

}  // namespace

const char* adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded";
    case AdFormat::RewardedInterstitial:
      return "RewardedInterstitial";
    case AdFormat::AppOpen:
      return "AppOpen";
  }
  // Reached only by a value outside the enumeration; leaving out a default case lets compilers
  // warn when a new format has no name.
  return "?";
}

const char* adEventName(AdEventType type) {
  switch (type) {
    case AdEventType::Loaded:
      return "Loaded";
    case AdEventType::FailedToLoad:
      return "FailedToLoad";
    case AdEventType::Opened:
      return "Opened";
    case AdEventType::FailedToShow:
      return "FailedToShow";
    case AdEventType::Closed:
      return "Closed";
    case AdEventType::Paid:
      return "Paid";
    case AdEventType::RewardEarned:
      return "RewardEarned";
    case AdEventType::Impression:
      return "Impression";
    case AdEventType::Clicked:
      return "Clicked";
  }
  return "?";
}

// The worker uses a plain pointer to the core, which stays valid because the destructor joins the
// thread before core_ is released.
LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings)
    : core_(std::make_shared<Core>(settings)) {
  if (!settings.deterministic)
    core_->worker = std::thread([core = core_.get()] { core->workerLoop(); });
}

// Tasks still queued, a pending initialisation's completion included, are discarded. A delivery
// already under way is finished first, since the join waits for it.
LocalAdNetwork::~LocalAdNetwork() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
    core_->queue.clear();
  }
  core_->wake.notify_all();
  if (core_->worker.joinable()) core_->worker.join();
}

void LocalAdNetwork::initialize(std::function<void()> done) {
  std::lock_guard lock(core_->mutex);
  log("ads: initialising the local test network");
  core_->schedule(core_->settings.initSeconds,
                  [done = std::move(done)](Core&, std::vector<Core::Delivery>& out) {
                    if (done) out.push_back({{}, {}, done});
                  });
}

std::shared_ptr<Ad> LocalAdNetwork::createBanner(const std::string& unitId, BannerSize size,
                                                 AdScreenPosition position) {
  auto state = std::make_shared<AdState>();
  state->format = AdFormat::Banner;
  state->unitId = unitId;
  state->size = size;
  state->position = position;
  std::lock_guard lock(core_->mutex);
  // Entries of freed banners are cleared out here, so the list does not grow with each banner ever
  // made.
  std::erase_if(core_->banners, [](const std::weak_ptr<AdState>& b) { return b.expired(); });
  core_->banners.push_back(state);
  return std::make_shared<LocalAd>(core_, state);
}

std::shared_ptr<Ad> LocalAdNetwork::createFullScreen(AdFormat format, const std::string& unitId,
                                                     ScreenOrientation) {
  auto state = std::make_shared<AdState>();
  // A banner asked for here becomes an interstitial, so full-screen ads never take the banner
  // branches of show() and screen().
  state->format = format == AdFormat::Banner ? AdFormat::Interstitial : format;
  state->unitId = unitId;
  return std::make_shared<LocalAd>(core_, state);
}

// With the worker in charge this does nothing. Otherwise it moves the clock and runs what fell
// due, calling listeners on the caller's thread after the lock's scope ends, because deliver()
// locks `mutex` itself.
void LocalAdNetwork::frame(double realDt) {
  if (!core_->settings.deterministic) return;
  std::vector<Core::Delivery> out;
  {
    std::lock_guard lock(core_->mutex);
    core_->simulatedNow += realDt;
    core_->runDue(out);
  }
  core_->deliver(out);
}

AdScreenState LocalAdNetwork::screen() const {
  std::lock_guard lock(core_->mutex);
  AdScreenState s;
  if (const auto& p = core_->presented)
    if (auto ad = p->ad.lock()) {
      AdScreenState::FullScreen f;
      f.serial = p->serial;
      f.format = ad->format;
      f.unitId = ad->unitId;
      f.seconds = p->length;
      // 12 s into a 30 s video this gives 18; past the end it stays at 0.
      f.secondsLeft = std::max(0.0, p->length - (core_->now() - p->start));
      f.canClose = core_->canClose(*p);
      f.rewarded = p->rewarded;
      f.rewardEarned = p->rewardEarned;
      s.fullScreen = f;
    }
  // A banner that is loading again drops out until that load fills.
  for (const auto& weak : core_->banners)
    if (auto b = weak.lock(); b && b->phase == Phase::Loaded && !b->hidden)
      s.banners.push_back({b->size, b->position, b->unitId});
  return s;
}

// Ignored while the ad may not be closed yet. The close is queued so that Closed arrives like
// other events; a second press before it runs is harmless, as its task finds the serial gone.
void LocalAdNetwork::closeFullScreen() {
  std::lock_guard lock(core_->mutex);
  if (!core_->presented || !core_->canClose(*core_->presented)) return;
  uint64_t serial = core_->presented->serial;
  core_->schedule(
      0, [serial](Core& c, std::vector<Core::Delivery>& out) { c.closePresentation(serial, out); });
}

void LocalAdNetwork::setFrequencyCap(const AdFrequencyCap& cap) {
  std::lock_guard lock(core_->mutex);
  core_->cap = cap;
}

void LocalAdNetwork::setInPlay(bool inPlay) {
  std::lock_guard lock(core_->mutex);
  core_->inPlay = inPlay;
}

const LocalAdNetworkSettings& LocalAdNetwork::settings() const {
  return core_->settings;
}

std::vector<AdRequestRecord> LocalAdNetwork::requests() const {
  std::lock_guard lock(core_->mutex);
  return core_->requests;
}

// Sends the event to the ad's listener as it is, without changing the ad's phase or the screen: an
// injected Loaded does not make isLoaded() true. Ads of another implementation are ignored.
void LocalAdNetwork::inject(const std::shared_ptr<Ad>& ad, const AdEvent& event,
                            double delaySeconds) {
  auto* local = dynamic_cast<LocalAd*>(ad.get());
  if (!local) return;
  std::weak_ptr<AdState> weak = local->state();
  std::lock_guard lock(core_->mutex);
  core_->schedule(delaySeconds, [weak, event](Core&, std::vector<Core::Delivery>& out) {
    out.push_back({weak, event, {}});
  });
}

// Counts queued tasks, not events: the one task that reports an opening yields three events, and a
// task that no longer applies yields none.
size_t LocalAdNetwork::pendingEvents() const {
  std::lock_guard lock(core_->mutex);
  return core_->queue.size();
}

}  // namespace dl
