/*
 * Loads the menu scene as soon as the component starts.
 */
#include "game/frontend/splash_video.h"

#include "engine/core/engine.h"
#include "game/state/scene_numbers.h"

namespace game {

void SplashVideo::start() {
  engine().loadScene(kMenuScene);
}

}  // namespace game
