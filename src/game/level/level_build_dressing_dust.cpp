// The colour each riding surface throws up under a wheel, from its look and the level's rain,
// kept on the level's root for the bike's surface effect.
#include <string>

#include "game/bike/surface_dust.h"
#include "game/level/level_build_parts.h"

namespace game::level_build {

void buildSurfaceDust(Context& c) {
  auto& table = c.root.gameObject().addComponent<SurfaceDust>();
  table.wet = c.level.look.rain;
  for (size_t i = 0; i < c.level.ground.size(); ++i)
    if (dl::Transform* t = c.root.find("Ground " + std::to_string(i)))
      table.add(t->gameObject(), c.level.ground[i].look);
  // Ramps show planks, stunt ramps steel (level_build_track.cpp).
  for (size_t i = 0; i < c.level.ramps.size(); ++i)
    if (dl::Transform* t = c.root.find("Ramp " + std::to_string(i)))
      table.add(t->gameObject(), c.level.ramps[i].stunt ? "metal" : "wood");
}

}  // namespace game::level_build
