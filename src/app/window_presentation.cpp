// Windowed runs: filled in with the desktop window once the platform module has one.
#include "app/presentation.h"
#include "engine/core/log.h"

namespace dl {

std::unique_ptr<Presentation> makeWindowPresentation(Engine&, const AppOptions& options) {
  log("dirtline: the window is not available in this build; running headless");
  return makeHeadlessPresentation(options);
}

}  // namespace dl
