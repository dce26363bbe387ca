#pragma once
// The keyboard's physical keys (SDL scancodes, which are USB HID usage numbers) as the game's
// keys. Keys the game has no name for map to Key::None.
#include "engine/core/input.h"

namespace dl {

Key keyForScancode(int scancode);

}  // namespace dl
