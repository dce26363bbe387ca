/*
 * Picks the place of the run's log file and keeps the log set up for as long as a RunLog lives.
 */
#include "app/run_log.h"

#include <cstdlib>
#include <string>

#include "engine/core/asset_dir.h"
#include "engine/core/log.h"

namespace dl {

namespace fs = std::filesystem;

std::optional<fs::path> logFileFor(const AppOptions& o) {
  if (!o.dataDir.empty()) return fs::path(o.dataDir) / "state" / "dirtline.log";
  if (o.headless) return std::nullopt;
  const char* xdg = std::getenv("XDG_STATE_HOME");
  // The XDG rules have relative paths ignored, so such a value falls through to HOME.
  if (xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "dirtline" / "dirtline.log";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "state" / "dirtline" / "dirtline.log";
  return std::nullopt;
}

RunLog::RunLog(const AppOptions& o) {
  // Set before the file is opened, so that a warning about the file already follows the chosen
  // level.
  setLogEchoLevel(o.verbose ? LogLevel::Info : LogLevel::Warning);
  std::string error;
  if (auto file = logFileFor(o); file && !openLogFile(*file, kMaxLogFileBytes, error))
    logWarning("dirtline: no log file for this run: " + error);
  log("dirtline " DIRTLINE_VERSION);
  log("dirtline: assets in " + assetDir().string());
}

// Puts the echo at Info, whatever level was in force before the constructor.
RunLog::~RunLog() {
  closeLogFile();
  setLogEchoLevel(LogLevel::Info);
}

}  // namespace dl
