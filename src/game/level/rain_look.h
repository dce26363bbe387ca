#pragma once
// What makes rain read as rain: a streak for each drop (a thin vertical line, fading at its
// ends, drawn on the drop's screen-facing square), instead of a round puff that reads as snow.
#include "engine/render/texture.h"

namespace game {

dl::TexturePtr rainStreakTexture();

}  // namespace game
