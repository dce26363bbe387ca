#pragma once
// Where a run keeps the sounds it synthesised, so the next start reads them instead of making
// them again.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/options.h"
#include "engine/audio/sound_cache.h"

namespace dl {

// With --data-dir DIR: DIR/cache/sounds. Else, in a window: $XDG_CACHE_HOME/dirtline/sounds, or
// $HOME/.cache/dirtline/sounds. Headless runs without a data folder keep none, so they repeat
// exactly and touch nothing of the player's. Null when there is no such folder to use.
// The files are keyed by the program's content (programKey): a new build makes its sounds again
// once instead of reading another build's. The cache reads at once but writes only after
// allowWrites(), which the run calls once the player's store is open; temporaries left by a
// killed run are swept.
std::shared_ptr<SoundCache> soundCacheFor(const AppOptions& o);

// The running program's build id, hashed (else a hash of the program file).
std::optional<uint64_t> programKey();

}  // namespace dl
