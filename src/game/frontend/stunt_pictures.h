#pragma once
// Pictures of the ride's screens made at start-up: the stunt messages and the rating star.
#include <vector>

#include "engine/render/texture.h"

namespace game {

// Five stunt-message pictures (bursts in different colours); cached after the first call.
const std::vector<dl::TexturePtr>& stuntPictures();
// A five-pointed gold star on a clear background.
dl::TexturePtr starPicture();
// The same star's outline in grey with a faint fill: a star not (yet) given.
dl::TexturePtr starOutlinePicture();

}  // namespace game
