#pragma once
// Pictures of the ride's screens, generated on first use (or ahead, on any thread) and shared
// for the life of the process: the stunt messages and the rating star.
#include <vector>

#include "engine/render/texture.h"

namespace game {

// Five stunt-message pictures (bursts in different colours); cached after the first call.
const std::vector<dl::TexturePtr>& stuntPictures();
// A five-pointed gold star on a clear background.
dl::TexturePtr starPicture();
// The same star's outline in grey with a faint fill: a star not (yet) given.
dl::TexturePtr starOutlinePicture();

// Every picture above by number (0 .. count - 1), for making them ahead of their first use.
int ridePictureCount();
void makeRidePicture(int index);
// A freshly generated copy of picture `index`, bypassing the cache.
dl::TexturePtr generateRidePicture(int index);
// Pictures generated so far in this process (a warmed-up ride makes none).
int ridePicturesMadeSoFar();

}  // namespace game
