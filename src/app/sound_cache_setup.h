#pragma once
// Where a run keeps the sounds it synthesised, so the next start reads them instead of making
// them again.
#include <memory>

#include "app/options.h"
#include "engine/audio/sound_cache.h"

namespace dl {

// With --data-dir DIR: DIR/cache/sounds. Else, in a window: $XDG_CACHE_HOME/dirtline/sounds, or
// $HOME/.cache/dirtline/sounds. Headless runs without a data folder keep none, so they repeat
// exactly and touch nothing of the player's. Null when there is no such folder to use.
// The files are keyed by the program file itself (its size and time): a new build makes its
// sounds again once instead of reading another build's.
std::shared_ptr<const SoundCache> soundCacheFor(const AppOptions& o);

}  // namespace dl
