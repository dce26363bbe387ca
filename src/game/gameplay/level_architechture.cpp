#include "game/gameplay/level_architechture.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/gameplay/game_play_script_handler.h"

namespace game {
namespace {

// Holds the level by handle, not by `this`: the sequence belongs to the ride controller and may
// outlive a level root that a level end switches off or a scene load removes.
dl::Routine cutSceneSequence(dl::Ref<LevelArchitechture> level) {
  if (level->cutscene) level->cutscene->setActive(true);
  co_await dl::WaitGame{level->delay};
  if (!level) co_return;
  auto& gph = GamePlayScript_Handler::gph;
  if (gph && !gph->isCutSceneSkipped) {
    gph->VehicleIntialize();
    dl::log("not skpped ");
  }
  if (level->cutscene) level->cutscene->setActive(false);
}

}  // namespace

void applyLevelLight(dl::Engine& engine, const LevelArchitechture& level) {
  auto& settings = engine.system<dl::RenderSettings>();
  settings.skybox = level.skyBox;
  settings.ambientSkyColor = level.skycolor;
  settings.ambientEquatorColor = level.equatorcolr;
  settings.ambientGroundColor = level.groundcolor;
  // Haze softens the far hills and hides where the view ends.
  settings.fog = true;
  settings.fogColor = level.fogColor;
  settings.fogDensity = level.fogDensity;
  settings.cloudCover = level.clouds;
  // Rain clouds are grey and low over the whole sky; fair-weather ones white.
  settings.cloudColor = level.isRain ? dl::Color{0.62f, 0.64f, 0.68f, 1} : dl::Color{1, 1, 1, 1};
  for (dl::Light* light : engine.findObjectsOfType<dl::Light>()) {
    if (light->type != dl::LightType::Directional) continue;
    light->transform().setRotation(dl::Euler(level.sunPitch, level.sunYaw, 0));
    light->color = level.sunColor;
    light->intensity = level.sunIntensity;
    break;
  }
}

dl::Routine LevelArchitechture::cutSceneInitilized() {
  return cutSceneSequence(dl::Ref<LevelArchitechture>(this));
}

}  // namespace game
