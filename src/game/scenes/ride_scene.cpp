#include "game/scenes/ride_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_settings.h"
#include "game/ads/banner_layout.h"
#include "game/bike/bike_control.h"
#include "game/bike/speed_lines.h"
#include "game/camera/bike_camera.h"
#include "game/camera/look_camera.h"
#include "game/frontend/ride_progress.h"
#include "game/gameplay/bike_switch.h"
#include "game/gameplay/finish_line_handler.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/gameplay/ride_recording.h"
#include "game/level/level_builder.h"
#include "game/level/level_static_merge.h"
#include "game/level/rain_look.h"
#include "game/scenes/bike_builder.h"
#include "game/scenes/bike_tuning_for_garage.h"
#include "game/scenes/ghost_rider.h"
#include "game/scenes/managers.h"
#include "game/scenes/pad_rumble.h"
#include "game/scenes/replay_shelf.h"
#include "game/scenes/replay_watch.h"
#include "game/scenes/ride_hud.h"
#include "game/scenes/rider_builder.h"
#include "game/scenes/skidmarks_object.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace game {
namespace {

// Keeps a camera at a fixed offset from the bike, turned only with the bike's heading, so the
// view of a jump does not tumble with the bike.
class TrailingRig : public dl::Component {
 public:
  dl::Ref<dl::GameObject> target;
  dl::Vec3 offset{4.5f, 2.2f, -4.0f};  // m: right, up, back of the bike's heading

 protected:
  void lateFrameStep() override {
    dl::GameObject* t = target.get();
    if (!t) return;
    dl::Vec3 fwd = t->transform().forward();
    fwd.y = 0;
    if (glm::length(fwd) < 1e-4f) fwd = dl::kVecForward;
    fwd = glm::normalize(fwd);
    dl::Vec3 right{fwd.z, 0, -fwd.x};
    transform().setPosition(t->transform().position() + right * offset.x + dl::kVecUp * offset.y +
                            fwd * offset.z);
  }
};

dl::Camera& addCamera(dl::GameObject& o, float depth, float fov) {
  auto& cam = o.addComponent<dl::Camera>();
  cam.depth = depth;
  cam.fieldOfView = fov;
  cam.farClipPlane = 600;
  return cam;
}

// An effect on a child of the camera, switched off until the ride shows it.
dl::ParticleEmitter& cameraEffect(dl::Engine& e, dl::GameObject& camera, const std::string& name,
                                  dl::Vec3 localPosition, dl::Vec3 localEuler) {
  dl::GameObject& o = createObject(e, name, &camera.transform());
  o.transform().setLocalPosition(localPosition);
  o.transform().setLocalRotation(dl::Euler(localEuler));
  auto& emitter = o.addComponent<dl::ParticleEmitter>();
  o.setActive(false);
  return emitter;
}

// One striped texture per look: the paint with a stripe of the trim colour.
template <class Spec, class Colors>
std::vector<dl::TexturePtr> lookTextures(const std::vector<Spec>& specs, Colors colors) {
  std::vector<dl::TexturePtr> out;
  for (size_t i = 0; i < specs.size(); ++i) {
    auto [base, stripe] = colors(specs[i]);
    out.push_back(dl::makeStripesTexture(64, 2 + static_cast<int>(i % 3), base, stripe));
  }
  return out;
}

const LevelFile* findLevel(const std::vector<LevelFile>& levels, int mode, int number) {
  for (const LevelFile& l : levels)
    if (static_cast<int>(l.mode) == mode && l.level == number) return &l;
  return nullptr;
}

// The level to ride: racing and mega-ramp levels sit in their mode's list at their number; pro
// mode rides the scene's preset record. A missing level falls back to level 1 of the mode as the
// preset, so the ride still has a track. Only that one level is built.
BuiltLevel buildSelectedLevel(dl::Engine& e, GamePlayScript_Handler& c,
                              const std::vector<LevelFile>& levels, uint64_t& levelHash) {
  const int mode = GameConstant::selectedMode;
  const int number = prefsOf(e).getInt(keys::kSelectedLevel.str(), keys::kSelectedLevel.fallback);
  const bool own = GameConstant::isPlayerLevel(number);
  const LevelFile* file = findLevel(levels, mode, mode == 2 && !own ? 1 : number);
  bool preset = mode == 2 || !file;
  if (!file) {
    file = findLevel(levels, mode, 1);
    if (!file && !levels.empty()) file = &levels.front();
    dl::logWarning("ride: no level " + std::to_string(number) + " in mode " + std::to_string(mode) +
                   (file ? ", riding " + file->file + " instead" : ", and no level files at all"));
  }
  BuiltLevel built;
  levelHash = file ? file->contentHash : 0;
  if (file) {
    built = buildLevel(e, *file);
    mergeLevelStatics(e, built);
  }
  if (file && !preset) {
    auto& list = mode == 0 ? c.raceMode : c.diruZareMode;
    list.resize(static_cast<size_t>(number) + 1);
    list[static_cast<size_t>(number)] = built.root;
  } else if (built.root) {
    built.root->setActive(true);  // the preset level is the scene's own
  }
  c.currentArchitecture = built.architecture;
  c.totalTime = built.timeLimit.value_or(90.0f);
  return built;
}

// The bike, dressed in the chosen looks, facing along the start; hidden until the controller
// places it.
BikeControl& buildRideBike(dl::Engine& e, GamePlayScript_Handler& c, const BikeBuild& where,
                           const Garage& garage) {
  // The chosen bike's own tuning, from the same number that picks its look.
  const BikeSpec& spec = bikeOrFirst(garage, GameConstant::vehicleNo);
  dl::log("ride: bike " + std::to_string(GameConstant::vehicleNo) + " (" + spec.name + "), rider " +
          std::to_string(GameConstant::GorilaNo) + " (" +
          riderOrFirst(garage, GameConstant::GorilaNo).name + ")");
  BikeBuild dressed = where;
  dressed.look = &spec.look;  // its frame, seat, rims, tank, pipes and fenders
  BikeControl& bike = buildBike(e, bikeTuningFor(spec), dressed);
  dl::GameObject& bikeObject = bike.gameObject();
  bikeObject.addComponent<FinishLineHandler>();
  // Low gravity: inside a gravity zone the bike floats on 70 % of its weight.
  auto& lift = bikeObject.addComponent<dl::ConstantForce>();
  if (auto* body = bikeObject.getComponent<dl::RigidBody>())
    lift.force = {0, 0.7f * 9.81f * body->mass(), 0};
  lift.setEnabled(false);
  bikeObject.setActive(false);
  c.Bikes = {bikeObject};
  return bike;
}

BikeBuild bikePlacement(GamePlayScript_Handler& c, const BuiltLevel& built, const Garage& garage) {
  c.bikeMaterial = std::make_shared<dl::Material>();
  c.bikeMaterial->name = "BikeBody";
  c.riderMaterial = std::make_shared<dl::Material>();
  c.riderMaterial->name = "Rider";
  c.bikeTextures = lookTextures(garage.bikes, [](const BikeSpec& b) {
    return std::pair{b.look.paint, b.look.trim};
  });
  c.riderTextures = lookTextures(garage.riders, [](const RiderSpec& r) {
    return std::pair{r.look.suit, r.look.trim};
  });
  BikeBuild where;
  if (built.startPoint) {
    where.position = built.startPoint->transform().position();
    where.yaw = built.startPoint->transform().eulerAngles().y;
  }
  where.bodyMaterial = c.bikeMaterial;
  where.riderMaterial = c.riderMaterial;
  where.riderLook = GameConstant::GorilaNo;
  return where;
}

// The camera's first child is the rain; the boost's speed streaks fly past in front of it.
void addCameraEffects(dl::Engine& e, dl::GameObject& mainCam, GamePlayScript_Handler& c) {
  // Rain: many thin streaks slanting down and to the right across the view, falling from a
  // sheet over the stretch ahead that the camera runs into.
  dl::ParticleEmitter& drops = cameraEffect(e, mainCam, "Rain", {0, 6, 13}, {90, 0, 0});
  drops.transform().setLocalRotation(dl::LookRotation({0.24f, -1, 0}, {0, 0, 1}));
  drops.spawnArea = {26, 24};
  drops.maxParticles = 1400;
  drops.rate = 1800;
  drops.startColor = {0.78f, 0.82f, 0.9f, 0.55f};
  drops.startSpeed = 15;
  drops.spread = 0.04f;
  drops.lifetime = 0.7f;
  drops.startSize = drops.endSize = 0.012f;
  drops.streak = 0.045f;
  drops.texture = rainStreakTexture();
  drops.gravity = {0, -9.8f, 0};
  // Speed lines: a wall of streaks far ahead rushing past the camera, spread over the whole
  // view instead of gathering into a disc in front of the bike.
  dl::ParticleEmitter& streaks =
      cameraEffect(e, mainCam, "BoostEffect", {0, 0.5f, 12}, {0, 180, 0});
  streaks.spawnArea = {9, 5};
  streaks.maxParticles = 400;
  streaks.rate = 260;
  streaks.startColor = {0.85f, 0.94f, 1, 0.6f};
  streaks.startSpeed = 36;
  streaks.spread = 0.03f;
  streaks.lifetime = 0.34f;
  streaks.startSize = 0.1f;
  streaks.endSize = 0.06f;
  streaks.gravity = {0, 0, 0};
  addSpeedLines(e, streaks.gameObject());  // and lines of light round the view
  c.boostEffect = streaks.gameObject();
}

// The follow camera draws unless a higher one is active.
BikeCamera& buildFollowCamera(dl::Engine& e, GamePlayScript_Handler& c, dl::GameObject& bikeObject,
                              const BikeBuild& where) {
  dl::GameObject& mainCam = createObject(e, "MainCamera");
  addCamera(mainCam, 0, 60);
  mainCam.addComponent<dl::AudioListener>();
  auto& follow = mainCam.addComponent<BikeCamera>();
  follow.target = bikeObject;
  follow.distance = 6.0f;
  follow.height = 1.4f;
  follow.Angle = 14.0f;
  // Everything but the bike's own layer and the rider's ragdoll.
  follow.lineOfSightMask = ~((1u << 8) | (1u << kRagdollLayer));
  for (dl::Transform* t : bikeObject.transform().children())
    if (dl::Transform* rider = t->find("Rider")) follow.BikerMan = rider->gameObject();
  mainCam.transform().setPosition(where.position + dl::Vec3(0, 3, -7));
  addCameraEffects(e, mainCam, c);
  c.mainCamera = mainCam;
  return follow;
}

// The air camera trails the bike over jumps; the star camera looks back at the start line for
// the completion screen.
void buildShowCameras(dl::Engine& e, GamePlayScript_Handler& c, dl::GameObject& bikeObject,
                      const BikeBuild& where) {
  dl::GameObject& air = createObject(e, "AirCamera");
  addCamera(air, 5, 55);
  air.addComponent<LookCamera>();
  air.addComponent<TrailingRig>().target = bikeObject;
  air.setActive(false);
  c.mainCamera_Air = air;

  dl::GameObject& star = createObject(e, "StarCamera");
  addCamera(star, 6, 50);
  dl::Vec3 ahead = where.position + dl::Euler(0, where.yaw, 0) * dl::Vec3(-3.5f, 1.6f, 6.5f);
  star.transform().setPosition(ahead);
  star.transform().lookAt(where.position + dl::Vec3(0, 0.8f, 0));
  star.addComponent<LookCamera>();
  star.setActive(false);
  c.starCamera = star;
}

class FrameStepMark : public dl::Component {
 protected:
  void frameStep() override {
    if (auto* recorder = findSystem<RideRecorder>()) recorder->markFrameStep();
    if (auto* playback = findSystem<RidePlayback>()) playback->applyFrameStepEvents(1);
  }
};

// Every ride is recorded; the shelf keeps the finished tape (the last ride, a best run).
void recordRide(dl::Engine& e, uint64_t levelHash, ReplayShelf* shelf) {
  TapeHeader who;
  who.levelHash = levelHash;
  who.mode = GameConstant::selectedMode;
  who.level = prefsOf(e).getInt(keys::kSelectedLevel.str(), keys::kSelectedLevel.fallback);
  who.bike = GameConstant::vehicleNo;
  who.rider = GameConstant::GorilaNo;
  who.boosts = GameConstant::nosCount;
  who.coins = prefsOf(e).getInt(keys::kTotalCoins.str(), keys::kTotalCoins.fallback);
  systemOf<RideRecorder>(e).begin(who,
                                  [shelf](std::shared_ptr<const RideTape> tape, GhostTrack track) {
                                    if (shelf) shelf->keep(std::move(tape), std::move(track));
                                  });
}

// The ghost of the best run kept for this level and bike, when there is one of this build.
void addGhost(dl::Engine& e, const ReplayShelf& shelf, const Garage& garage, uint64_t levelHash) {
  const int level = prefsOf(e).getInt(keys::kSelectedLevel.str(), keys::kSelectedLevel.fallback);
  auto track = shelf.ghostOf(GameConstant::selectedMode, level, GameConstant::vehicleNo, levelHash,
                             programBuild());
  if (!track || track->samples.empty()) return;
  buildGhostRider(e, std::move(*track), bikeOrFirst(garage, GameConstant::vehicleNo).look,
                  riderOrFirst(garage, GameConstant::GorilaNo).look, kSmartBannerHeight);
}

}  // namespace

void addRideSun(dl::Engine& e) {
  dl::GameObject& sun = createObject(e, "Sun");
  sun.transform().setRotation(dl::Euler(50, -35, 0));
  auto& light = sun.addComponent<dl::Light>();
  light.type = dl::LightType::Directional;
  light.color = {1.0f, 0.96f, 0.88f, 1};
  light.intensity = 1.1f;
  light.shadows = true;
}

void buildRideScene(dl::Engine& e, const RideSceneOptions& options) {
  buildPersistentManagers(e, options.garage);
  addRideSun(e);
  buildSkidmarks(e);
  static const std::vector<LevelFile> none;
  static const Garage fallback = fallbackGarage();
  const Garage& garage = options.garage ? *options.garage : fallback;
  // First of the ride's components: the recorder learns where the frame's steps begin.
  createObject(e, "RideTapeMark").addComponent<FrameStepMark>();
  auto& c = createObject(e, "GamePlayManager").addComponent<GamePlayScript_Handler>();
  uint64_t levelHash = 0;
  BuiltLevel built = buildSelectedLevel(e, c, options.levels ? *options.levels : none, levelHash);
  BikeBuild where = bikePlacement(c, built, garage);
  BikeControl& bike = buildRideBike(e, c, where, garage);
  BikeCamera& follow = buildFollowCamera(e, c, bike.gameObject(), where);
  buildShowCameras(e, c, bike.gameObject(), where);
  // A scene control may hand the camera to another listed bike; the ride lists its one bike.
  auto& bikes = bike.gameObject().addComponent<BikeSwitch>();
  bikes.Bikes = {bike.gameObject()};
  bikes.MyCamera = follow.gameObject();
  buildRideHud(e, c, follow);
  createObject(e, "PadRumble").addComponent<PadRumble>().bike = bike;
  if (built.mode != LevelMode::Pro) {  // the pro level shows its own count-down clock
    std::vector<dl::Vec3> line;
    for (const CenterLinePoint& p : built.centerLine)
      line.push_back(p.position);
    buildRideProgress(e, bike.gameObject(), std::move(line), built.finishCorners,
                      kSmartBannerHeight);
  }
  c.offerBoostBeforeStart = true;
  RidePlayback* playback = findSystemOf<RidePlayback>(e);
  if (playback && playback->playing()) {
    if (playback->tape().header.levelHash != levelHash) {
      dl::log("replay: the level file differs from the one ridden; not played");
      playback->refuse("the level file differs from the one ridden");
    } else {
      playback->addRider(e);
      if (auto* watch = e.findSystem<ReplayWatch>(); watch && watch->watching())
        watch->buildControls(e, bike.gameObject());
    }
    return;
  }
  if (options.rider) options.rider(e, bike, built.centerLine);
  recordRide(e, levelHash, options.shelf);
  if (options.shelf && ghostSwitchedOn(prefsOf(e))) addGhost(e, *options.shelf, garage, levelHash);
}

}  // namespace game
