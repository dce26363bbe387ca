/*
 * Picks the data folder from the path of the running program and keeps that answer for the life of
 * the process.
 */
#include "engine/core/asset_dir.h"

#include <algorithm>
#include <system_error>

namespace dl {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, so /a/build2 is not inside /a/build, while a folder counts as
// inside itself.
bool inside(const fs::path& path, const fs::path& folder) {
  auto [end, unused] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

}  // namespace

fs::path assetDirFor(const fs::path& program, const fs::path& buildDir,
                     const fs::path& sourceAssets) {
  std::error_code ec;
  // Two levels up from the file: /opt/x/bin/game gives /opt/x/share/dirtline.
  const fs::path installed = program.parent_path().parent_path() / "share" / "dirtline";
  if (fs::is_directory(installed / "levels", ec)) return installed;
  const fs::path build = fs::weakly_canonical(buildDir, ec);
  if (!ec && !build.empty() && inside(program, build)) return sourceAssets;
  return installed;
}

const fs::path& assetDir() {
  // Worked out on the first call only; later calls return the same object.
  static const fs::path dir = [] {
    std::error_code ec;
    fs::path self = fs::canonical("/proc/self/exe", ec);
    if (ec) return fs::path(DIRTLINE_SOURCE_ASSETS);
    return assetDirFor(self, DIRTLINE_BUILD_DIR, DIRTLINE_SOURCE_ASSETS);
  }();
  return dir;
}

fs::path builtAssetDir() {
  return assetDir() == fs::path(DIRTLINE_SOURCE_ASSETS) ? fs::path(DIRTLINE_BUILD_DIR) : assetDir();
}

}  // namespace dl
