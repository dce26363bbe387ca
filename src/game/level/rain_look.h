#pragma once
// What makes rain read as rain: a thin streak for each drop along its fall, fading at both
// ends and softer at its sides, instead of a round puff that reads as snow. The texture fills
// the streak's whole ribbon (a streaking particle emitter draws it).
#include "engine/render/texture.h"

namespace game {

dl::TexturePtr rainStreakTexture();

}  // namespace game
