#pragma once
// A single-writer, single-reader "latest value" exchange without locks: the writer fills its
// back buffer and publishes it; the reader picks up the most recent published buffer. Neither
// side ever waits for the other, and the reader never sees a half-written value.
#include <atomic>
#include <cstdint>

namespace dl {

template <class T>
class TripleBuffer {
 public:
  // Writer side only.
  T& back() { return buffers_[back_]; }
  void publish() {
    back_ = middle_.exchange(uint8_t(back_ | kFresh), std::memory_order_acq_rel) & kIndex;
  }

  // Reader side only. Takes the latest published buffer if one arrived since the last call.
  bool acquire() {
    if (!(middle_.load(std::memory_order_relaxed) & kFresh)) return false;
    front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
    return true;
  }
  const T& front() const { return buffers_[front_]; }

 private:
  static constexpr uint8_t kIndex = 3;
  static constexpr uint8_t kFresh = 4;
  T buffers_[3]{};
  uint8_t back_ = 0;   // writer's
  uint8_t front_ = 2;  // reader's
  std::atomic<uint8_t> middle_{1};
};

}  // namespace dl
