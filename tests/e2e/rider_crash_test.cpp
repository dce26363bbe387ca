// The rider on a whole ride: thrown off by a wall at full throttle, lying as a ragdoll for the
// rest time and seated again; riding into untagged scenery never throws him; a handbrake slide
// on dirt leaves tyre marks.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "e2e/ride_support.h"
#include "engine/audio/audio_source.h"
#include "engine/render/mesh.h"
#include "game/bike/bike_animation.h"
#include "game/bike/skidmarks.h"

namespace dl::test {
namespace {

// One racing level: a straight dirt run, and `extra` (JSON members) across it.
std::filesystem::path levelWith(const std::string& name, const std::string& extra) {
  const std::filesystem::path dir =
      std::filesystem::path(DIRTLINE_BINARY_DIR) / "test-levels" / name;
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "race_1.json") << R"({
  "mode": 0, "level": 1,
  "start": {"position": [0, 0.6, 0], "yaw": 0},
  "triggers": [{"tag": "Levelcomplete", "position": [0, 3, 390], "size": [12, 6, 2]}],
  "path": [[0, 0, 0], [0, 0, 390]],
  )" << extra << "\n}\n";
  return dir;
}

const char* kTrack = R"({"from": [0, 0, -20], "to": [0, 0, 400], "width": 12})";

class RiderRide : public GameRun {
 protected:
  // Into the ride without the autopilot, then full throttle straight ahead.
  void fullThrottle(const std::filesystem::path& levels) {
    startRide(0, 1, false, levels);
    runScript(
        "wait active RideCanvas/BoostOffer 20\n"
        "click RideCanvas/BoostOffer/Panel/Decline\n"
        "wait active RideCanvas/ObjectiveDialog 20\n"
        "click RideCanvas/ObjectiveDialog/Panel/Ok\n"
        "wait active RideCanvas/Controls 30\n"
        "key down up\n");
    ASSERT_TRUE(runUntil([&] { return scriptDone(); }, 40.0));
    rider = engine().findObjectOfType<game::BikeAnimation>();
    ASSERT_NE(rider, nullptr);
  }
  bool seated() const {
    return rider->player->transform().parent() ==
           &rider->BikeScript->bikeSetting.MainBody->transform();
  }
  game::BikeAnimation* rider = nullptr;
};

TEST_F(RiderRide, WallAtFullThrottleThrowsTheRiderWhoIsSeatedAgainAfterTheRest) {
  // A street slab 3 m high across the track, 150 m on.
  fullThrottle(levelWith("wall", std::string(R"("ground": [)") + kTrack +
                                     R"(, {"from": [-7, 3, 150], "to": [7, 3, 150], "width": 1,)"
                                     R"( "thickness": 3, "surface": "street"}])"));
  ASSERT_TRUE(runUntil([&] { return rider->BikeScript->crash; }, 30.0)) << "never thrown";
  EXPECT_TRUE(logContains("camera clipping check"));
  EXPECT_EQ(rider->player->transform().parent(), nullptr);
  EXPECT_FALSE(rider->animator->enabled());
  EXPECT_TRUE(rider->crashSound->isPlaying());
  // The follow camera's crash view stays put and watches the rider.
  engine().step(kFrame);
  const Transform& cam = engine().find("MainCamera")->transform();
  const Vec3 toRider = glm::normalize(rider->player->transform().position() - cam.position());
  EXPECT_GT(glm::dot(cam.forward(), toRider), 0.999f);
  // Lies as a ragdoll: live bodies that have fallen onto the ground.
  const double thrownAt = engine().time().time();
  runUntil([&] { return engine().time().time() - thrownAt > 3.0; }, 10.0);
  EXPECT_TRUE(rider->BikeScript->crash);
  EXPECT_FALSE(rider->player->getComponent<RigidBody>()->isKinematic());
  EXPECT_LT(rider->player->transform().position().y, 1.0f);
  // Seated again once the rest time is over (the last qualifying hit restarts it).
  ASSERT_TRUE(runUntil([&] { return !rider->BikeScript->crash; }, 20.0));
  EXPECT_GE(engine().time().time() - thrownAt, rider->RestTime - 0.05);
  // A controller felt the crash once, at full strength, and nothing of the bike lying still.
  auto& device = dynamic_cast<HeadlessDevice&>(engine().device());
  ASSERT_FALSE(device.rumbles.empty());
  EXPECT_EQ(device.rumbles.size(), 1u);
  EXPECT_FLOAT_EQ(device.rumbles.front().strength, 1.0f);
  EXPECT_TRUE(seated());
  EXPECT_TRUE(rider->animator->enabled());
  EXPECT_TRUE(rider->player->getComponent<RigidBody>()->isKinematic());
}

TEST_F(RiderRide, UntaggedSceneryNeverThrowsTheRider) {
  // Hay bales (scenery, "Untagged") 2.7 m high across the track.
  fullThrottle(levelWith("hay", std::string(R"("ground": [)") + kTrack +
                                    R"(], "decor": [)"
                                    R"({"kind": "hay", "position": [-3.3, 0, 150], "scale": 3},)"
                                    R"({"kind": "hay", "position": [3.3, 0, 150], "scale": 3}])"));
  bool thrown = false;
  runUntil(
      [&] {
        thrown = thrown || rider->BikeScript->crash;
        return rider->BikeScript->myRigidbody->position().z > 160.0f;
      },
      25.0);
  EXPECT_TRUE(logContains("camera clipping check"));  // the probe met the bales at speed
  EXPECT_FALSE(thrown);
  EXPECT_TRUE(seated());
}

TEST_F(RiderRide, HandbrakeSlideOnDirtLeavesTyreMarks) {
  fullThrottle(levelWith("slide", std::string(R"("ground": [)") + kTrack + "]"));
  runScript(
      "wait real 3.5\n"
      "key down space\n"
      "key down left\n"
      "wait real 0.6\n"
      "key up left\n"
      "wait real 1\n");
  ASSERT_TRUE(runUntil([&] { return scriptDone(); }, 10.0));
  engine().step(kFrame);
  auto* marks = engine().findObjectOfType<game::Skidmarks>();
  ASSERT_NE(marks, nullptr);
  EXPECT_GT(marks->segmentCount(), 5);
  const Mesh& mesh = *marks->mesh();
  EXPECT_EQ(mesh.triangles.size(), 6u * static_cast<size_t>(marks->segmentCount()));
  for (const Vec3& v : mesh.vertices)
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

}  // namespace
}  // namespace dl::test
