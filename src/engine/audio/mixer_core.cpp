/*
 * Mixes the voices of the newest published snapshot into one stereo block, limits it and passes
 * the result to a recorder if one is set. Positions and ends go back through atomics, followed by
 * the sequence number that lets the main thread release clips.
 */
#include "engine/audio/mixer_core.h"

#include <algorithm>

#include "engine/audio/mix_recorder.h"

namespace dl {

static_assert(std::atomic<uint64_t>::is_always_lock_free,
              "the mixer needs lock-free 64-bit atomics");

MixerCore::MixerCore() {
  for (auto& s : status_)
    s.store(0, std::memory_order_relaxed);
}

uint64_t MixerCore::publish() {
  // Numbers start at 1, so a consumed sequence of 0 means no snapshot has been mixed yet.
  const uint64_t sequence = nextSequence_++;
  snapshots_.back().sequence = sequence;
  snapshots_.publish();
  return sequence;
}

void MixerCore::apply(const MixSnapshot& snapshot) {
  for (int i = 0; i < kMaxVoices; ++i) {
    const VoiceParams& p = snapshot.voices[i];
    Voice& v = voices_[i];
    // A new generation restarts the slot even when the clip is the same; an equal one keeps its
    // position.
    if (!p.clip)
      v.silence();
    else if (!v.clip || p.generation != v.generation)
      v.start(p);
    else
      v.update(p);
  }
}

void MixerCore::render(float* out, int frames) {
  if (snapshots_.acquire()) apply(snapshots_.front());
  frames = std::max(frames, 0);
  std::fill(out, out + frames * kMixChannels, 0.0f);
  for (Voice& v : voices_)
    v.render(out, frames);
  limiter_.process(out, frames);
  if (MixRecorder* recorder = recorder_.load(std::memory_order_acquire); recorder && frames > 0)
    recorder->push(out, frames);

  for (int i = 0; i < kMaxVoices; ++i) {
    const Voice& v = voices_[i];
    // A slot without a clip keeps its last report, which still carries the old generation.
    if (!v.clip) continue;
    VoiceStatus s{v.generation, v.ended, uint32_t(v.position) & VoiceStatus::kFrameMask};
    status_[i].store(s.pack(), std::memory_order_release);
  }
  // Last: every read of this snapshot's clips is done.
  consumed_.store(snapshots_.front().sequence, std::memory_order_release);
  framesMixed_.fetch_add(uint64_t(frames), std::memory_order_relaxed);
}

}  // namespace dl
