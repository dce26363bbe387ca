/*
 * Builds one level's scene objects under a single root and hands back a record of what the ride
 * needs from them. The root is switched off before anything is added to it; then the plain values,
 * the finish corners, the start point and the environment record are taken from the level. The
 * build steps come last and share one context of engine, root transform and level; the intro step
 * also takes the environment record, so that must exist by then.
 */
#include "game/level/level_builder.h"

#include <algorithm>

#include "engine/core/engine_services.h"
#include "engine/math/rotation.h"
#include "game/level/level_build_parts.h"
#include "game/level/level_tags.h"
#include "game/level/track_look.h"

namespace game {
namespace {

// The mode's number picks the word, so the table must keep the order of LevelMode: pro level 3
// becomes "Pro 3".
std::string rootName(const LevelFile& level) {
  static const char* const kModes[] = {"Racing", "MegaRamp", "Pro"};
  return std::string(kModes[static_cast<int>(level.mode)]) + " " + std::to_string(level.level);
}

}  // namespace

BuiltLevel buildLevel(dl::Engine& engine, const LevelFile& level, dl::Transform* parent) {
  dl::GameObject& root = createObject(engine, rootName(level), parent);
  root.setActive(false);
  level_build::Context c{engine, root.transform(), level};

  BuiltLevel built;
  built.root = dl::Ref<dl::GameObject>(root);
  built.mode = level.mode;
  built.level = level.level;
  built.timeLimit = level.timeLimit;
  for (const PathPoint& p : level.path)
    built.centerLine.push_back({p.position, p.boost, p.maxSpeed});

  // Points into level.triggers. The first finish trigger wins; the second loop can only fill the
  // gap when there was none.
  const TriggerVolume* finish = nullptr;
  for (const TriggerVolume& t : level.triggers)
    if (t.tag == level_names::kFinishTrigger && !finish) finish = &t;
  for (const TriggerVolume& t : level.triggers)
    if (t.tag == level_names::kLevelComplete && !finish) finish = &t;
  if (finish) {
    // The corners of the box's bottom face, turned by its heading about its centre: size (14, 6,
    // 2) at (0, 3, 50) with yaw 0 gives x -7 and 7, y 0, z 49 and 51.
    const dl::Quat turn = dl::Euler(0, finish->box.yaw, 0);
    const dl::Vec3 half = finish->box.size * 0.5f;
    for (float x : {-half.x, half.x})
      for (float z : {-half.z, half.z})
        built.finishCorners.push_back(finish->box.position + turn * dl::Vec3(x, -half.y, z));
  }

  StartPoint start = level.start.value_or(StartPoint{});
  dl::GameObject& startPoint = level_build::object(c, std::string(level_names::kStartPoint),
                                                   start.position, dl::Euler(0, start.yaw, 0));
  startPoint.setTag(std::string(level_names::kStartPoint));
  built.startPoint = dl::Ref<dl::GameObject>(startPoint);

  auto& record = root.addComponent<LevelArchitechture>();
  record.spawnPoint = built.startPoint;
  record.skycolor = level.look.ambientSky;
  record.equatorcolr = level.look.ambientEquator;
  record.groundcolor = level.look.ambientGround;
  record.skyBox = track_look::sky(level.look.sky);
  record.isRain = level.look.rain;
  // Only the upper end is held: 1.4 becomes 1, lower values pass as they are.
  record.clouds = std::min(level.look.clouds, 1.0f);
  record.sunPitch = level.look.sun.pitch;
  record.sunYaw = level.look.sun.yaw;
  record.sunColor = level.look.sun.color;
  record.sunIntensity = level.look.sun.intensity;
  record.fogDensity = level.look.fog;
  record.fogColor = level.look.fogColor.value_or(level.look.ambientEquator);
  built.architecture = dl::Ref<LevelArchitechture>(record);

  level_build::buildTrack(c);
  level_build::buildSurfaceDust(c);
  level_build::buildVolumes(c);
  level_build::buildProps(c);
  level_build::buildScenery(c);
  level_build::buildEdge(c);
  level_build::buildHorizon(c);
  level_build::buildDressing(c);
  level_build::buildIntro(c, record);
  return built;
}

}  // namespace game
