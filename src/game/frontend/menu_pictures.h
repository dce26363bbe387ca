#pragma once
// The menu's drawn pictures: the game's logo and the icons of its buttons, made from shapes (and
// the display font, for the logo) the first time they are asked for, then shared by every menu
// of the process. Icons are white on clear, so an Image's colour tints them.
#include "engine/math/vec.h"
#include "engine/render/texture.h"

namespace game {

// The wordmark: DIRTLINE in the display face, slanted forward, in a gold-to-orange fill with a
// dark outline and shadow, and a bike's silhouette leaping over its last letters. 1024×384.
const dl::TexturePtr& logoPicture();

enum class Icon { Settings, Sound, Gamepad, Price, Count };
// A 96×96 icon: a gear, a loudspeaker with its waves, a game controller, a price tag.
const dl::TexturePtr& iconPicture(Icon icon);

// A level's stand-in picture in the sky and ground colours of its theme (a level of the player's
// own, which the build drew no picture of): the sky shading to the horizon, the land, and a
// track running away to it with a ramp on it. 16:9, 256×144.
dl::TexturePtr themePicture(const dl::Color& sky, const dl::Color& horizon, const dl::Color& land,
                            const dl::Color& track);

// A panel's face shaded from `top` to `bottom`, to stretch over a card or a dialog.
dl::TexturePtr shadedPicture(const dl::Color& top, const dl::Color& bottom);

}  // namespace game
