#pragma once
// Software rasterisers (llvmpipe, softpipe, SwiftShader) pay for every pixel and every shadow
// texel on the CPU. On one, the renderer drops the sun's shadow map and draws the 3D world at a
// share of the picture's size, scaled up under the full-size HUD.
#include <optional>
#include <string_view>

namespace dl {

struct SoftwareGlProfile {
  bool active = false;
  float scale = 1;  // share of the picture's width and height the 3D world is drawn at
};

// From the GL renderer's name and the cores the rasteriser may use. `override` (the
// DIRTLINE_GL_PROFILE variable): "software" forces the profile, "full" turns it off, empty or
// anything else decides by the name.
SoftwareGlProfile chooseSoftwareGlProfile(std::string_view glRenderer, int cores,
                                          std::string_view override = {});

// The cores a software rasteriser draws with: its own LP_NUM_THREADS when set, else the cores
// this process may run on.
int softwareRasterCores();

}  // namespace dl
