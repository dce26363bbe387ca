#pragma once
// The bike's police light bar behind the seat: a red lamp on the left and a blue one on the
// right, each a small point light with a lens that glows while it is lit, and the siren's
// channel. Dark and silent until the rider switches it on with the follow camera's light key.
#include "engine/core/game_object.h"
#include "engine/math/vec.h"
#include "game/bike/police_lights.h"

namespace dl {
class Engine;
}

namespace game {

// `body` is the bike's leaning body node, `bodyInBike` its origin in the bike's frame and
// `tailZ` the z of the bike's tail there (metres). The component goes on `root`, where the
// follow camera looks for it.
PoliceLights& buildPoliceLightBar(dl::Engine& e, dl::GameObject& root, dl::GameObject& body,
                                  const dl::Vec3& bodyInBike, float tailZ);

}  // namespace game
