#pragma once
// The environment record of one level: start point, cut scene, sky and ambient light, rain.
// Sits on each level's root object; the ride controller reads it at set-up.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"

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
  float clouds = 0.0f;  // share of the sky under cloud

  // The cut scene: shows it for `delay` s of game time, then places the bike unless the player
  // skipped. Runs as a timed sequence of the ride controller.
  dl::Routine cutSceneInitilized();
};

}  // namespace game
