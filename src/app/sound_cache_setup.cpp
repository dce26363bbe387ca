/*
 * Builds a run's sound cache from two independent answers: a folder chosen from the options and
 * environment, and a key taken from the running executable. If either is missing the run gets a
 * null pointer, so callers must cope without a cache.
 */
#include "app/sound_cache_setup.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace dl {
namespace {

namespace fs = std::filesystem;

// Bumped when the cache's meaning changes in a way the program file would not show.
constexpr uint64_t kFormat = 1;

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Needs Linux's /proc; a failed step gives no key instead of a partial one.
std::optional<uint64_t> programKey() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  uintmax_t size = fs::file_size(self, ec);
  if (ec) return std::nullopt;
  auto time = fs::last_write_time(self, ec);
  if (ec) return std::nullopt;
  uint64_t key = mix(kFormat, size);
  return mix(key, static_cast<uint64_t>(time.time_since_epoch().count()));
}

std::optional<fs::path> cacheFolder(const AppOptions& o) {
  if (!o.dataDir.empty()) return fs::path(o.dataDir) / "cache" / "sounds";
  if (o.headless) return std::nullopt;
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // An empty or relative XDG_CACHE_HOME falls through to HOME, so the folder does not depend on
  // the current directory.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "dirtline" / "sounds";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".cache" / "dirtline" / "sounds";
  return std::nullopt;
}

}  // namespace

std::shared_ptr<const SoundCache> soundCacheFor(const AppOptions& o) {
  auto folder = cacheFolder(o);
  auto key = programKey();
  if (!folder || !key) return nullptr;
  return std::make_shared<const SoundCache>(*folder, *key);
}

}  // namespace dl
