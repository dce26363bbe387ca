#pragma once
// How the game's screens move when they open: the settings of TweenManager components for the
// common cases, so every dialog of both scenes opens the same way.
#include "engine/core/game_object.h"

namespace game {

class TweenManager;

// A dialog box that pops in: a quick scale from a little below its size.
TweenManager& popIn(dl::GameObject& box);
// A full-screen shade that fades in to `alpha`.
TweenManager& fadeIn(dl::GameObject& shade, float alpha);
// A panel that rises into place from `below` canvas units under it, with a slight overshoot.
TweenManager& riseIn(dl::GameObject& panel, float below);
// A soft light over a button that pulses for ever (its alpha swings between 0 and `peak`), to
// show the way on. Returns the light's tweens; the light is a new child of `button`.
TweenManager& glow(dl::GameObject& button, float peak);

}  // namespace game
