#pragma once
// The mixing half of the mixer, shared by the sound card's thread and the offline path.
//
// Threading contract:
//   - draft(), publish(), status(), consumedSequence() and framesMixed() belong to the main
//     thread (the single producer).
//   - render() belongs to whichever thread mixes: the sound card's callback while a device is
//     open, otherwise the main thread itself (offline rendering, sync()). Never both at once:
//     the device is opened and closed on the main thread, and closing waits for its callback.
//   - Nothing here locks or allocates after construction. The mixing side reads clips through
//     raw pointers; the main thread keeps each clip alive until consumedSequence() has reached
//     the first snapshot in which the clip no longer appears.
#include <atomic>
#include <cstdint>

#include "engine/audio/master_limiter.h"
#include "engine/audio/mix_bridge.h"
#include "engine/audio/triple_buffer.h"
#include "engine/audio/voice.h"

namespace dl {

class MixRecorder;

class MixerCore {
 public:
  MixerCore();

  // --- main thread
  // The snapshot being written; publish() hands it over and returns its sequence number.
  MixSnapshot& draft() { return snapshots_.back(); }
  uint64_t publish();
  uint64_t nextSequence() const { return nextSequence_; }
  VoiceStatus status(int slot) const {
    return VoiceStatus::unpack(status_[slot].load(std::memory_order_acquire));
  }
  // The newest snapshot whose mixing has finished; clips missing from it may be freed.
  uint64_t consumedSequence() const { return consumed_.load(std::memory_order_acquire); }
  uint64_t framesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }
  // Every frame render() writes from the next render on is also handed to `recorder` (null:
  // none). A recorder taken off may still receive the render under way; keep it alive until the
  // mixing side is done (see MixRecorder).
  void setRecorder(MixRecorder* recorder) { recorder_.store(recorder, std::memory_order_release); }

  // --- mixing thread
  // Takes the newest snapshot, then writes `frames` frames of interleaved stereo to `out`
  // (overwriting it), through the master bus's soft limiter.
  void render(float* out, int frames);

 private:
  void apply(const MixSnapshot& snapshot);

  TripleBuffer<MixSnapshot> snapshots_;
  uint64_t nextSequence_ = 1;  // main thread's

  Voice voices_[kMaxVoices];  // mixing thread's
  MasterLimiter limiter_;     // mixing thread's
  std::atomic<MixRecorder*> recorder_{nullptr};
  std::atomic<uint64_t> status_[kMaxVoices];
  std::atomic<uint64_t> consumed_{0};
  std::atomic<uint64_t> framesMixed_{0};
};

}  // namespace dl
