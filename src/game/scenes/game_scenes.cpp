/*
 * Reads the level files, the garage and the service configuration once at registration, then gives
 * the engine a builder for each of the splash, menu and ride scenes. The builders hold the loaded
 * data by shared pointer, so it lives as long as the registered scenes do. Nothing is built here:
 * a builder runs only when the engine loads its scene.
 */
#include "game/scenes/game_scenes.h"
#include "game/frontend/menu_pictures.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/widgets.h"
#include "game/ads/service_config.h"
#include "game/frontend/splash_video.h"
#include "game/garage/garage_file.h"
#include "game/scenes/managers.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/replay_shelf.h"
#include "game/scenes/ride_gpu_warmup.h"
#include "game/scenes/ride_scene.h"
#include "game/ui/ui_kit.h"

namespace game {
namespace {

// The splash: the logo on a dark screen for one frame, then the menu.
void buildSplash(dl::Engine& e, const Garage& garage) {
  buildPersistentManagers(e, &garage);
  ui::Kit kit(e);
  dl::GameObject& canvas = kit.canvas("SplashCanvas", 0);
  kit.panel(canvas, "Backdrop", ui::Anchor::Stretch, {0, 0}, {0, 0}, ui::Palette::cover);
  kit.panel(canvas, "Logo", ui::Anchor::Center, {0, 0}, {1120, 420}, ui::Palette::text)
      .getComponent<dl::Image>()
      ->sprite = logoPicture();
  canvas.addComponent<SplashVideo>();
}

}  // namespace

std::shared_ptr<const LevelFolder> registerGameScenes(dl::Engine& engine, const GameSetup& setup) {
  auto folder = std::make_shared<LevelFolder>(
      loadLevelFolder(setup.levelsDir.empty() ? defaultLevelFolder() : setup.levelsDir));
  for (const LevelIssue& issue : folder->issues)
    dl::logWarning("level files: " + formatIssue(issue));
  // Runs while the folder can still be changed; callers get it back as const.
  addPlayerLevels(*folder, setup.playerLevelsDir);
  for (const PlayerLevelEntry& entry : folder->playerLevels)
    if (!entry.error.empty()) dl::logWarning("your levels: " + entry.error);
  auto garage = std::make_shared<const Garage>(
      loadGarageOrFallback(setup.garageFile.empty() ? defaultGarageFile() : setup.garageFile));
  engine.registerScene(kSplashScene, [garage](dl::Engine& e) { buildSplash(e, *garage); });
  // The note is copied into the closure, as setup is only borrowed for this call.
  engine.registerScene(kMenuScene, [garage, folder, note = setup.progressNote](dl::Engine& e) {
    buildMenuScene(e, *garage, note, folder->playerLevels);
    addRideGpuWarmup(e);
  });
  loadServiceConfig(setup.servicesFile.empty() ? defaultServiceConfigFile() : setup.servicesFile);
  // Stays null without a replays folder, and the ride then gets a null shelf.
  std::shared_ptr<ReplayShelf> shelf;
  if (!setup.replaysDir.empty()) shelf = std::make_shared<ReplayShelf>(setup.replaysDir);
  engine.registerScene(kRideScene, [folder, garage, shelf, rider = setup.rider](dl::Engine& e) {
    RideSceneOptions options;
    // The options carry raw pointers; the closure's shared pointers own what they point to and
    // keep it alive through the ride.
    options.levels = &folder->levels;
    options.garage = garage.get();
    options.rider = rider;
    options.shelf = shelf.get();
    buildRideScene(e, options);
  });
  return folder;
}

}  // namespace game
