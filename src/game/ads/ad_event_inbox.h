#pragma once
// Ad events as the ad service's thread reports them, kept until the main thread's frame step
// takes them. Pushing is the only thing done on the service's thread; every decision, load and
// reward happens on the main thread. An empty inbox costs one atomic read to look at.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/services/ad_types.h"

namespace game {

enum class AdSlot {
  Initialization,
  Banner,
  LargeBanner,
  Interstitial,
  Rewarded,
  RewardedInterstitial,
  AppOpen
};
inline constexpr int kAdSlots = 7;

struct PendingAdEvent {
  AdSlot slot = AdSlot::Banner;
  uint64_t serial = 0;  // which ad of the slot reported it; older ads' events are dropped
  dl::AdEvent event;
};

class AdEventInbox {
 public:
  // Any thread.
  void push(PendingAdEvent e) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(e));
    count_.store(events_.size(), std::memory_order_release);
  }
  // Main thread: moves every waiting event into `out` (cleared first); false when none waited.
  bool drain(std::vector<PendingAdEvent>& out) {
    out.clear();
    if (count_.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard lock(mutex_);
    out.swap(events_);
    count_.store(0, std::memory_order_release);
    return !out.empty();
  }
  size_t size() const { return count_.load(std::memory_order_acquire); }

 private:
  std::mutex mutex_;
  std::vector<PendingAdEvent> events_;
  std::atomic<size_t> count_{0};
};

}  // namespace game
