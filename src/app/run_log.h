#pragma once
// The run's log: which lines standard error shows, and the log file a bug report can carry.
#include <filesystem>
#include <optional>

#include "app/options.h"

namespace dl {

inline constexpr size_t kMaxLogFileBytes = 4u << 20;  // of one run; the one before is kept too

// With --data-dir DIR: DIR/state/dirtline.log. Else, in a window: $XDG_STATE_HOME/dirtline/
// dirtline.log, or $HOME/.local/state/dirtline/dirtline.log. Headless runs without a data
// folder keep none (they touch nothing of the player's).
std::optional<std::filesystem::path> logFileFor(const AppOptions& o);

// Standard error shows warnings and errors (every line with --verbose); the log file, when
// there is one, every line. Closes the file again when it goes.
class RunLog {
 public:
  explicit RunLog(const AppOptions& o);
  ~RunLog();
  RunLog(const RunLog&) = delete;
};

}  // namespace dl
