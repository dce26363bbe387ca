#pragma once
// Synthesised sounds kept on disk between runs, so a start reads them in a few milliseconds
// instead of making them again. A file is only a copy: one that is missing, cut short, damaged
// or made by another build (its key differs) is ignored, and the caller makes the sound and
// stores it again. Files are written to a temporary name and renamed over, so a reader never
// sees half a file, and a failed write loses nothing. A file is checked against what the game
// makes (its rate, a sound's length, playable samples) before it is used; a copy is written only
// while the disk keeps a margin free, so the player's progress always has room.
//
// One file per sound, <folder>/<name>.clip: a header (magic, key, sample rate, channels, sample
// count, checksum of the samples and scale, the clip's scale) and the 16-bit samples.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth/oscillators.h"

namespace dl {

struct SoundCacheSettings {
  int sampleRate = synth::kRate;           // Hz; the only rate the game makes sounds at
  uint64_t freeMarginBytes = 64ull << 20;  // bytes the disk keeps free after a write
  bool writable = true;                    // false: reads only, until allowWrites()
};

class SoundCache {
 public:
  // `key` names what made the sounds (a build of the program): a file of another key is stale.
  SoundCache(std::filesystem::path folder, uint64_t key, SoundCacheSettings settings = {});

  // Lets store() write (for a cache made with `writable` false, once the player's store is open).
  void allowWrites();
  // Removes temporaries left by a writer that was killed; the number removed.
  int sweepTemporaries() const;

  // The stored clip, or nothing when there is no usable file for it.
  std::optional<AudioClip> load(std::string_view name) const;
  // Stores the clip (creating the folder); false when it could not be written. Any thread.
  bool store(const AudioClip& clip) const;

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path fileFor(std::string_view name) const;

 private:
  std::filesystem::path folder_;
  uint64_t key_;
  int sampleRate_;
  uint64_t freeMargin_;
  std::atomic<bool> writable_;
};

}  // namespace dl
