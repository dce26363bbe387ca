#pragma once
// The game's icon, drawn in code at any size: the window's icon, and the PNGs the build makes
// for the desktop (48, 64, 128 and 256 pixels).
#include "engine/render/image.h"

namespace dl {

// A square RGBA picture `size` pixels wide, transparent round its rounded corners.
PixelImage drawGameIcon(int size);

}  // namespace dl
