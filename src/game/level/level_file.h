#pragma once
// One level as its data file describes it: plain values, no engine objects. The parser fills it
// in (level_parser.h), the checker judges it (level_checker.h), the builder turns it into scene
// objects (level_builder.h). Positions are metres in level space, angles degrees, y up.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace game {

enum class LevelMode { Racing = 0, MegaRamp = 1, Pro = 2 };

// A keyframe of the intro camera: where it is and what it looks at, `time` s into the intro.
struct CutSceneKey {
  float time = 0;
  dl::Vec3 position{0};
  dl::Vec3 lookAt{0, 0, 1};
};

struct CutScene {
  float length = 0;  // s of game time
  std::vector<CutSceneKey> path;
};

// The sun: the way its light points (pitch degrees down from level, heading yaw: a low pitch is a
// rising or setting sun, yaw 0 shines along +z) and its colour and strength.
struct SunLook {
  float pitch = 50;
  float yaw = -35;
  dl::Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.1f;
};

// Vertex colours of a ring of the land beyond the level: low on its slope, halfway up, at the top.
struct HorizonBandLook {
  dl::Color foot, flank, top;
};

// The land round the level: rolling hills at its edge and mountain ridges far off, whose crests
// turn white above `snowLine` (a share of their greatest height; above 1 never); `ridged` 0 makes
// them rolling, 1 sharp peaks with saddles between.
struct HorizonLook {
  HorizonBandLook hills{{0.24f, 0.4f, 0.16f, 1}, {0.3f, 0.5f, 0.2f, 1}, {0.4f, 0.56f, 0.26f, 1}};
  HorizonBandLook mountains{
      {0.3f, 0.36f, 0.3f, 1}, {0.42f, 0.46f, 0.52f, 1}, {0.56f, 0.6f, 0.66f, 1}};
  float snowLine = 0.68f;
  float ridged = 0.85f;
};

// The level's environment record: sky and clouds, three-colour ambient light, sun, haze, the land
// beyond the edge, rain, intro.
struct LevelLook {
  dl::Color sky{0.35f, 0.55f, 0.85f, 1};  // top of the sky gradient
  dl::Color ambientSky{0.6f, 0.7f, 0.9f, 1};
  dl::Color ambientEquator{0.5f, 0.5f, 0.5f, 1};
  dl::Color ambientGround{0.25f, 0.22f, 0.2f, 1};
  bool rain = false;
  float clouds = 0.4f;  // share of the sky under cloud, 0 (clear) to 1 (overcast)
  SunLook sun;
  float fog = 0.0022f;                // haze density per metre
  std::optional<dl::Color> fogColor;  // the haze's colour; the ambient equator colour without it
  HorizonLook horizon;
  std::optional<CutScene> cutScene;
};

struct StartPoint {
  dl::Vec3 position{0};
  float yaw = 0;
};

// A slab whose top face runs from `from` to `to` (the middle line of the riding surface); it is
// `width` wide and reaches `thickness` below that surface. Pitched when the ends differ in height.
struct GroundPiece {
  dl::Vec3 from{0};
  dl::Vec3 to{0, 0, 1};
  float width = 10;
  float thickness = 1;
  std::string surface = "dirt";  // tag of its collider: street, dirt or grass
  std::string look = "dirt";     // material name, see track_look.h
  bool fences = false;           // guard rails along both long edges
};

// A wedge that rises from its foot (`position`, on the riding surface) over `length` m along
// its heading to `height` m at the lip. A stunt ramp adds a slow-motion volume past its lip.
struct Ramp {
  dl::Vec3 position{0};
  float yaw = 0;
  float width = 6;
  float length = 10;
  float height = 3;
  bool stunt = false;
  std::string surface = "dirt";
};

// A box: centre, full extents, heading.
struct Box {
  dl::Vec3 position{0};
  dl::Vec3 size{1, 1, 1};
  float yaw = 0;
};

struct ZoneCamera {
  dl::Vec3 position{0};
  dl::Vec3 lookAt{0, 0, 1};
};

// A trigger volume with one of the track tags. Gravity zones carry the camera of the zone.
struct TriggerVolume {
  std::string tag;
  Box box;
  std::optional<ZoneCamera> camera;
};

// A checkpoint: `position`/`yaw` is where a revived bike is put; the volume is centred there.
struct Checkpoint {
  dl::Vec3 position{0};
  float yaw = 0;
  dl::Vec3 size{14, 6, 2};
};

// One loose piece of a breakable prop: a box (offset from the prop's base) with its own body.
struct PropPiece {
  dl::Vec3 offset{0};
  dl::Vec3 size{1, 1, 1};
  std::optional<float> mass;  // kg; without it the piece has no body
  std::string look = "wood";
};

struct BreakableProp {
  dl::Vec3 position{0};  // base, on the ground
  float yaw = 0;
  std::vector<PropPiece> pieces;
};

// A door across the track that swings open (about its left edge, away from the rider) when the
// bike reaches the volume `triggerDistance` m in front of it.
struct Door {
  dl::Vec3 position{0};  // middle of the doorway, on the ground
  float yaw = 0;         // the way through
  float width = 10;
  float height = 5;
  float swing = 100;  // degrees
  float time = 0.5f;  // s to open
  float triggerDistance = 25;
};

// Scenery without a gameplay role.
struct Decor {
  std::string kind;  // cone, flag, banner, tyres, hay, tree, arch, tower, stand
  dl::Vec3 position{0};
  float yaw = 0;
  float scale = 1;
  dl::Color color{1, 1, 1, 1};
};

// A point of the autopilot's line; `boost` and `maxSpeed` (speed units, 0 = none) hold for the
// segment from this point to the next.
struct PathPoint {
  dl::Vec3 position{0};
  bool boost = false;
  float maxSpeed = 0;
};

struct LevelFile {
  std::string file;          // where it was read from (for messages)
  uint64_t contentHash = 0;  // of the file's bytes: a recorded ride names the level by it
  std::string name;
  LevelMode mode = LevelMode::Racing;
  int level = 1;
  LevelLook look;
  std::optional<StartPoint> start;
  std::optional<float> timeLimit;  // s, the pro level's clock
  std::vector<GroundPiece> ground;
  std::vector<Ramp> ramps;
  std::vector<TriggerVolume> triggers;
  std::vector<Checkpoint> checkpoints;
  std::vector<Box> catchZones;
  std::vector<BreakableProp> props;
  std::vector<Door> doors;
  std::vector<Decor> decor;
  std::vector<PathPoint> path;
};

}  // namespace game
