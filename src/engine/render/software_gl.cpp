#include "engine/render/software_gl.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/core/cpu_cores.h"

namespace dl {
namespace {

bool contains(std::string_view text, std::string_view word) {
  auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  std::string a(text), b(word);
  std::transform(a.begin(), a.end(), a.begin(), lower);
  std::transform(b.begin(), b.end(), b.begin(), lower);
  return a.find(b) != std::string::npos;
}

}  // namespace

SoftwareGlProfile chooseSoftwareGlProfile(std::string_view glRenderer, int cores,
                                          std::string_view override) {
  bool software = false;
  for (std::string_view name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
    software = software || contains(glRenderer, name);
  if (override == "software") software = true;
  if (override == "full") software = false;
  if (!software) return {};
  // Pixels cost the same on every core: fewer cores, fewer pixels. Three quarters of each side
  // is just over half the pixels and still reads sharp at 1280x720; on four cores or fewer,
  // under a third of them.
  return {true, cores <= 4 ? 0.55f : 0.75f};
}

int softwareRasterCores() {
  if (const char* v = std::getenv("LP_NUM_THREADS")) {
    int n = std::atoi(v);
    if (n > 0) return n;
  }
  return usableCores();
}

}  // namespace dl
