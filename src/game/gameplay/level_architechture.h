#pragma once
// The environment record of one level: start point, cut scene, sky, sun, haze and ambient light,
// rain.
// Sits on each level's root object; the ride controller reads it at set-up.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"

namespace dl {
class Engine;
}

namespace game {

class LevelArchitechture : public dl::Component {
 public:
  dl::Ref<dl::GameObject> spawnPoint;  // where the bike starts
  bool containsCutScene = false;
  float delay = 0.0f;  // s of game time, length of the cut scene
  dl::Ref<dl::GameObject> cutscene;
  dl::Color skycolor{0.6f, 0.7f, 0.9f, 1};
  dl::Color equatorcolr{0.5f, 0.5f, 0.5f, 1};
  dl::Color groundcolor{0.25f, 0.22f, 0.2f, 1};
  dl::MaterialPtr skyBox;
  bool isRain = false;
  float clouds = 0.0f;                // share of the sky under cloud
  float sunPitch = 50, sunYaw = -35;  // degrees: the way the sunlight points (down, heading)
  dl::Color sunColor{1.0f, 0.96f, 0.88f, 1};
  float sunIntensity = 1.1f;
  float fogDensity = 0.0022f;  // per metre
  dl::Color fogColor{0.5f, 0.5f, 0.5f, 1};

  // The cut scene: shows it for `delay` s of game time, then places the bike unless the player
  // skipped. Runs as a timed sequence of the ride controller.
  dl::Routine cutSceneInitilized();
};

// Puts the level's sky, ambient light, haze and clouds into the render settings and aims and
// colours the scene's sun (its first directional light) as the level has it: the ride and the
// level's preview picture are lit by this one call.
void applyLevelLight(dl::Engine& engine, const LevelArchitechture& level);

}  // namespace game
