// Building levels into an engine: the objects the ride relies on, their tags, colliders and
// components, and the shape of the track as the physics sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "game/camera/gravitycamera_handler.h"
#include "game/gameplay/check_point_respawn.h"
#include "game/gameplay/distructable.h"
#include "game/gameplay/get_check_point.h"
#include "game/gameplay/level_architechture.h"
#include "game/level/level_builder.h"
#include "game/level/level_folder.h"
#include "game/level/level_parser.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

class LevelBuilderTest : public dl::test::EngineFixture {
 protected:
  LevelFile load(const std::string& name) {
    LevelResult r = parseLevel(defaultLevelFolder() / name);
    for (const LevelIssue& i : r.issues)
      ADD_FAILURE() << formatIssue(i);
    return r.level.value_or(LevelFile{});
  }
  LevelFile fromText(const std::string& text) {
    LevelResult r = parseLevelText(text, "inline.json");
    for (const LevelIssue& i : r.issues)
      ADD_FAILURE() << formatIssue(i);
    return r.level.value_or(LevelFile{});
  }
  std::optional<dl::RaycastHit> down(const dl::Vec3& from, float distance = 50) {
    return engine.system<dl::PhysicsWorld>().raycast(from, {0, -1, 0}, distance);
  }
  // Active objects under the root with this tag.
  std::vector<dl::GameObject*> tagged(const BuiltLevel& b, const std::string& tag) {
    std::vector<dl::GameObject*> out;
    for (dl::GameObject* o : engine.findAllWithTag(tag))
      if (o->transform().isChildOf(b.root->transform())) out.push_back(o);
    return out;
  }
};

TEST_F(LevelBuilderTest, RacingLevelOneHasEverythingTheRideNeeds) {
  LevelFile file = load("race_1.json");
  BuiltLevel b = buildLevel(engine, file);
  ASSERT_TRUE(b.root);
  EXPECT_FALSE(b.root->activeSelf());  // the ride controller activates it
  EXPECT_EQ(b.root->name(), "Racing 1");
  EXPECT_EQ(b.centerLine.size(), file.path.size());
  EXPECT_FALSE(b.timeLimit);

  // The level record on the root.
  LevelArchitechture* record = b.root->getComponent<LevelArchitechture>();
  ASSERT_EQ(record, b.architecture.get());
  EXPECT_EQ(record->spawnPoint.get(), b.startPoint.get());
  ASSERT_TRUE(record->skyBox);
  EXPECT_EQ(record->skyBox->color, file.look.sky);
  EXPECT_EQ(record->equatorcolr, file.look.ambientEquator);
  EXPECT_TRUE(record->containsCutScene);
  EXPECT_FLOAT_EQ(record->delay, file.look.cutScene->length);
  ASSERT_TRUE(record->cutscene);
  EXPECT_FALSE(record->cutscene->activeSelf());
  EXPECT_TRUE(record->cutscene->getComponentInChildren<dl::Camera>(true));

  b.root->setActive(true);
  stepFrames(1);

  // The start point, found the way catch zones find it.
  EXPECT_EQ(engine.findWithTag("StartPoint"), b.startPoint.get());
  EXPECT_VEC3_NEAR(b.startPoint->transform().position(), file.start->position, 1e-4f);

  // Every file volume exists once with its tag, as a trigger; stunt ramps bring one more each.
  std::map<std::string, size_t> expected;
  for (const TriggerVolume& t : file.triggers)
    ++expected[t.tag];
  for (const Ramp& r : file.ramps)
    expected["Stunt"] += r.stunt ? 1 : 0;
  ASSERT_GT(expected["Stunt"], 0u);
  for (const auto& [tag, count] : expected) {
    std::vector<dl::GameObject*> found = tagged(b, tag);
    EXPECT_EQ(found.size(), count) << tag;
    for (dl::GameObject* o : found) {
      auto* box = o->getComponent<dl::BoxCollider>();
      ASSERT_TRUE(box) << o->name();
      EXPECT_TRUE(box->isTrigger()) << o->name();
    }
  }
  // Pickups are visible.
  for (dl::GameObject* o : tagged(b, "NosPickUp"))
    EXPECT_TRUE(o->getComponentInChildren<dl::MeshRenderer>()) << o->name();

  std::vector<dl::GameObject*> checkpoints = tagged(b, "CheckPoint");
  EXPECT_EQ(checkpoints.size(), file.checkpoints.size());
  for (dl::GameObject* o : checkpoints) {
    EXPECT_TRUE(o->getComponent<GetCheckPoint>());
    EXPECT_TRUE(o->getComponent<dl::BoxCollider>()->isTrigger());
  }
  // The file's catch zones, and five more round and below the level's edge.
  std::vector<CheckPoint_Respawn*> catches = engine.findObjectsOfType<CheckPoint_Respawn>();
  ASSERT_EQ(catches.size(), file.catchZones.size() + 5);
  for (CheckPoint_Respawn* z : catches) {
    EXPECT_TRUE(z->getComponent<dl::BoxCollider>()->isTrigger());
    EXPECT_EQ(z->Respawn_Pos.get(), b.startPoint.get());  // until a checkpoint is passed
  }

  // Breakable props: every direct child a piece with a body, still until hit.
  std::vector<Distructable*> props = engine.findObjectsOfType<Distructable>();
  ASSERT_EQ(props.size(), file.props.size());
  for (Distructable* p : props) {
    EXPECT_TRUE(p->getComponent<dl::BoxCollider>()->isTrigger());
    ASSERT_EQ(p->parts.size(), static_cast<size_t>(p->transform().childCount()));
    for (const auto& part : p->parts) {
      ASSERT_TRUE(part);
      EXPECT_TRUE(part->isKinematic());
    }
  }

  // Ground pieces: solid, tagged with their surface.
  for (size_t i = 0; i < file.ground.size(); ++i) {
    dl::GameObject* g = engine.find(b.root->name() + "/Ground " + std::to_string(i));
    ASSERT_TRUE(g) << i;
    EXPECT_EQ(g->tag(), file.ground[i].surface);
    EXPECT_FALSE(g->getComponent<dl::BoxCollider>()->isTrigger());
    EXPECT_TRUE(g->getComponent<dl::MeshRenderer>());
  }
}

// Every shipped level, as the physics sees it: the bike starts and respawns just above the
// ground, ramps are where the file puts them, and the gaps over catch zones are open.
class ShippedLevelShape : public LevelBuilderTest,
                          public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedLevelShape, PhysicsSeesTheTrackWhereTheFileSaysItIs) {
  LevelFile file = load(GetParam());
  BuiltLevel b = buildLevel(engine, file);
  b.root->setActive(true);
  stepFrames(1);

  auto onGround = [&](const dl::Vec3& p, const char* what) {
    auto hit = down(p + dl::Vec3(0, 0.5f, 0), 5);
    ASSERT_TRUE(hit) << what << " at " << p.x << ", " << p.y << ", " << p.z;
    EXPECT_LT(p.y - hit->point.y, 1.5f) << what;
    EXPECT_NE(hit->collider->tag(), "Untagged") << what << " stands on scenery";
  };
  onGround(file.start->position, "start");
  for (const Checkpoint& cp : file.checkpoints)
    onGround(cp.position, "checkpoint");

  for (const Ramp& r : file.ramps) {
    dl::Vec3 mid = r.position + dl::Euler(0, r.yaw, 0) * dl::Vec3(0, 0, r.length * 0.5f);
    auto h = down(mid + dl::Vec3(0, r.height + 1, 0));
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->point.y, r.position.y + r.height * 0.5f, 0.02f);
  }

  // Over a catch zone nothing but the water far below; the zone is a trigger, which ray casts
  // pass through.
  for (const Box& pit : file.catchZones) {
    auto gap = down({pit.position.x, 10, pit.position.z}, 100);
    ASSERT_TRUE(gap);
    EXPECT_LT(gap->point.y, pit.position.y - pit.size.y * 0.5f) << GetParam();
  }
}

std::vector<std::string> shippedFiles() {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(defaultLevelFolder()))
    if (entry.path().extension() == ".json") out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLevelShape, ::testing::ValuesIn(shippedFiles()),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

TEST_F(LevelBuilderTest, DoorsSwingOpenAndGravityZonesHoldTheirCamera) {
  LevelFile file = fromText(R"({
    "mode": 1, "level": 3,
    "start": { "position": [0, 0.6, 0] },
    "ground": [ { "from": [0, 0, -10], "to": [0, 0, 200], "width": 14 } ],
    "doors": [ { "position": [0, 0, 100], "width": 10, "height": 5, "time": 0.5 } ],
    "triggers": [
      { "tag": "Gravity", "position": [0, 10, 150], "size": [14, 20, 30],
        "camera": { "position": [20, 15, 130], "lookAt": [0, 5, 150] } },
      { "tag": "TimePick", "position": [0, 1.5, 50] } ],
    "path": [ [0, 0, 0], [0, 0, 190] ] })");
  BuiltLevel b = buildLevel(engine, file);
  b.root->setActive(true);
  stepFrames(3);  // a physics step, so that bodies are in the world

  // The door volume's parent carries the swing, which waits for the bike.
  std::vector<dl::GameObject*> doors = tagged(b, "door");
  ASSERT_EQ(doors.size(), 1u);
  dl::GameObject& hinge = doors[0]->transform().parent()->gameObject();
  auto* swing = hinge.getComponent<dl::Animation>();
  ASSERT_TRUE(swing);
  EXPECT_FALSE(swing->enabled());
  EXPECT_LT(doors[0]->transform().position().z, 100.0f - 10.0f);  // well before the doorway

  auto along = [&] { return engine.system<dl::PhysicsWorld>().raycast({0, 2, 80}, {0, 0, 1}, 40); };
  auto closed = along();
  ASSERT_TRUE(closed);
  EXPECT_NEAR(closed->point.z, 100.0f - 0.15f, 0.02f);  // the panel's near face

  swing->setEnabled(true);
  stepGameSeconds(0.6);
  EXPECT_FALSE(along()) << "the way through is clear once the door has swung";

  // The gravity zone and its camera, off until the bike comes in.
  std::vector<dl::GameObject*> zones = tagged(b, "Gravity");
  ASSERT_EQ(zones.size(), 1u);
  auto* holder = zones[0]->getComponent<GravitycameraHandler>();
  ASSERT_TRUE(holder);
  ASSERT_TRUE(holder->gravitycamera);
  EXPECT_FALSE(holder->gravitycamera->activeSelf());
  EXPECT_TRUE(holder->gravitycamera->getComponent<dl::Camera>());
  dl::Vec3 view = holder->gravitycamera->transform().forward();
  EXPECT_VEC3_NEAR(view, glm::normalize(dl::Vec3(-20, -10, 20)), 1e-3f);

  EXPECT_EQ(tagged(b, "TimePick").size(), 1u);
}

TEST_F(LevelBuilderTest, TheLevelsSunHazeAndHorizonReachTheLightAndTheLandBeyond) {
  LevelFile file = fromText(R"({
    "mode": 0, "level": 9,
    "architecture": { "ambientEquator": [0.6, 0.5, 0.4], "fog": 0.01,
      "sun": { "pitch": 10, "yaw": 90, "color": [1, 0.5, 0.2], "intensity": 0.8 },
      "horizon": { "hills": { "foot": [0.9, 0.1, 0.1], "flank": [0.8, 0.2, 0.1],
                              "top": [0.7, 0.3, 0.1] }, "snowLine": 2, "ridged": 0 } },
    "start": { "position": [0, 0.6, 0] },
    "ground": [ { "from": [0, 0, -10], "to": [0, 0, 200], "width": 14 } ],
    "triggers": [ { "tag": "Levelcomplete", "position": [0, 2, 190], "size": [14, 4, 2] } ],
    "path": [ [0, 0, 0], [0, 0, 190] ] })");
  auto& sun = engine.createObject("Sun").addComponent<dl::Light>();
  sun.type = dl::LightType::Directional;
  BuiltLevel b = buildLevel(engine, file);
  ASSERT_TRUE(b.architecture);
  applyLevelLight(engine, *b.architecture);

  // A low sun from the west: its light runs along +x, a little downwards.
  EXPECT_VEC3_NEAR(sun.transform().forward(),
                   dl::Vec3(std::cos(glm::radians(10.0f)), -std::sin(glm::radians(10.0f)), 0),
                   1e-4f);
  EXPECT_EQ(sun.color, dl::Color(1, 0.5f, 0.2f, 1));
  EXPECT_FLOAT_EQ(sun.intensity, 0.8f);
  const auto& settings = engine.system<dl::RenderSettings>();
  EXPECT_FLOAT_EQ(settings.fogDensity, 0.01f);
  EXPECT_EQ(settings.fogColor, file.look.ambientEquator);  // the haze takes the equator's colour

  // The land beyond wears the level's colours; no snow above a snow line past the top.
  const dl::Mesh& land =
      *b.root->transform().find("Horizon")->gameObject().getComponent<dl::MeshRenderer>()->mesh;
  ASSERT_EQ(land.colors.size(), land.vertices.size());
  EXPECT_NE(std::find(land.colors.begin(), land.colors.end(), dl::Color(0.9f, 0.1f, 0.1f, 1)),
            land.colors.end());
  EXPECT_EQ(std::count_if(land.colors.begin(), land.colors.end(),
                          [](const dl::Color& c) { return c.r > 0.9f && c.g > 0.9f; }),
            0);
}

}  // namespace
}  // namespace game
