/*
 * Draws a level to an image with a short-lived engine and one fixed camera, and loads stored
 * pictures back as textures. Drawing builds the level in a scene of its own, merges its static
 * parts, lights it and steps a few frames before the pixels are read. The loader looks a picture
 * up by levelPreviewName, so the pictures must be stored under those names.
 */
#include "game/scenes/level_preview.h"

#include <algorithm>

#include "engine/core/asset_dir.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "game/gameplay/level_architechture.h"
#include "game/level/level_builder.h"
#include "game/level/level_static_merge.h"
#include "game/scenes/ride_scene.h"

namespace game {
namespace {

// Looks from high behind the start down the first stretch of the line: the start arch, the
// track's first turns and ramps, and the land around them.
void placeCamera(dl::GameObject& camera, const BuiltLevel& built) {
  dl::Vec3 start = built.startPoint ? built.startPoint->transform().position() : dl::Vec3{0};
  dl::Vec3 ahead = start + dl::Vec3{0, 0, 60};
  float along = 0;
  for (size_t i = 1; i < built.centerLine.size(); ++i) {
    along += glm::length(built.centerLine[i].position - built.centerLine[i - 1].position);
    ahead = built.centerLine[i].position;
    // Stops at the first point more than 90 units along: with points 40 apart that is the fourth,
    // at 120. A shorter line gives its last point, and a line of fewer than two points keeps the
    // default 60 ahead.
    if (along > 90) break;
  }
  dl::Vec3 forward = ahead - start;
  forward.y = 0;
  // A point straight above the start leaves a zero vector here, which cannot be normalized.
  forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : dl::kVecForward;
  camera.transform().setPosition(start - forward * 24.0f + dl::Vec3{0, 17, 0});
  camera.transform().lookAt(start + (ahead - start) * 0.6f);
}

}  // namespace

std::string levelPreviewName(int mode, int level) {
  static const char* const kModes[] = {"racing", "mega-ramp", "pro"};
  // A mode outside 0 to 2 takes the nearest name.
  return std::string(kModes[std::clamp(mode, 0, 2)]) + "-" + std::to_string(level);
}

std::filesystem::path levelPreviewDir() {
  return dl::builtAssetDir() / "previews";
}

dl::PixelImage drawLevelPreview(const LevelFile& level, const dl::RenderTarget& target) {
  dl::Engine engine;
  dl::Renderer& renderer = engine.system<dl::Renderer>();
  renderer.setTarget(target);
  engine.registerScene(0, [&level](dl::Engine& e) {
    addRideSun(e);
    BuiltLevel built = buildLevel(e, level);
    mergeLevelStatics(e, built);
    built.root->setActive(true);
    if (built.architecture) applyLevelLight(e, *built.architecture);
    dl::GameObject& camera = e.createObject("PreviewCamera");
    auto& cam = camera.addComponent<dl::Camera>();
    cam.fieldOfView = 50;
    cam.farClipPlane = 600;
    placeCamera(camera, built);
  });
  engine.loadScene(0);
  for (int i = 0; i < 3; ++i)  // the scene loads, starts, and draws with everything in place
    engine.step(1.0f / 60.0f);
  return renderer.readPixels();
}

dl::TexturePtr loadLevelPreview(int mode, int level) {
  std::optional<dl::PixelImage> picture =
      dl::readPng((levelPreviewDir() / (levelPreviewName(mode, level) + ".png")).string());
  if (!picture) return nullptr;
  auto texture =
      std::make_shared<dl::Texture>(levelPreviewName(mode, level), picture->width, picture->height);
  texture->pixels() = std::move(picture->rgba);
  texture->repeat = false;
  return texture;
}

}  // namespace game
