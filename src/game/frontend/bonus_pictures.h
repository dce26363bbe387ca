#pragma once
// Pictures of the menu's panels, made at start-up: the bonus card, a coin, a padlock and a bike.
// The panel tints them white (the due entry) or see-through white (the others), so their colour
// is in the pictures themselves.
#include "engine/math/vec.h"
#include "engine/render/texture.h"

namespace game {

// A rounded card shaded from `top` to `bottom`, with a light rim.
dl::TexturePtr bonusCardPicture(const dl::Color& top, const dl::Color& bottom);
// A gold coin with a rim and a shine.
dl::TexturePtr coinPicture();
// A closed padlock: a steel shackle over a rounded body with a keyhole.
dl::TexturePtr lockPicture();
// A dirt bike seen from the side, in `color` with black tyres.
dl::TexturePtr bikePicture(const dl::Color& color);

}  // namespace game
