/*
 * Finds the renderer once, then derives each offset from the total time, so rounding errors do not
 * add up.
 */
#include "game/level/texture_off_set.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/texture_offset.h"

namespace game {

void TextureOffSet::start() {
  rend = getComponent<dl::MeshRenderer>();
}

void TextureOffSet::fixedStep() {
  if (dl::MeshRenderer* r = rend.get())
    dl::setMainTextureOffset(*r, time().time() * double(scrollSpeed), 0.0);
}

}  // namespace game
