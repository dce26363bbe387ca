#pragma once
// Pictures of the ride's screens made at start-up: the stunt messages and the rating star.
#include <vector>

#include "engine/render/texture.h"

namespace game {

// Five stunt-message pictures (bursts in different colours); cached after the first call.
const std::vector<dl::TexturePtr>& stuntPictures();
// A five-pointed gold star on a clear background.
dl::TexturePtr starPicture();

}  // namespace game
