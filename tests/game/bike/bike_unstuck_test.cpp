// A bike that cannot ride on (standing on its rear wheel, on its side, wedged against a wall) is
// back on both wheels within a few seconds, whatever the rider presses.
#include <string>

#include "bike_fixture.h"
#include "engine/math/rotation.h"
#include "support/test_track.h"

namespace game::test {
namespace {

class BikeUnstuck : public BikeFixture {
 protected:
  // Steps with the throttle held for up to `seconds`; true once the bike stands upright on both
  // wheels.
  bool backOnItsWheels(double seconds) {
    const double end = time().time() + seconds;
    while (time().time() < end) {
      hold(1.0f);
      steps(1);
      if (front().isGrounded() && rear().isGrounded() &&
          glm::dot(bike().transform().up(), dl::kVecUp) > 0.9f)
        return true;
    }
    return false;
  }
};

struct StuckCase {
  std::string name;
  dl::Vec3 position;  // m
  dl::Vec3 euler;     // degrees
  bool wall;          // a wall 1 m ahead
};

TEST_F(BikeUnstuck, StandsBackOnItsWheelsWithinFiveSeconds) {
  const StuckCase cases[] = {
      {"standing on its rear wheel", {0.0f, 1.0f, 0.0f}, {-90.0f, 0.0f, 0.0f}, false},
      {"tipped over backwards", {0.0f, 1.0f, 0.0f}, {-100.0f, 0.0f, 0.0f}, false},
      {"upside down", {0.0f, 0.9f, 0.0f}, {0.0f, 0.0f, 180.0f}, false},
      {"lying on its side", {0.0f, 0.35f, 0.0f}, {0.0f, 30.0f, 85.0f}, false},
      {"wedged nose up against a wall", {0.0f, 0.9f, 0.2f}, {-50.0f, 0.0f, 0.0f}, true},
  };
  makeBike();
  build([](dl::Engine& e) {
    TrackSlab wall;
    wall.name = "Wall";
    wall.center = {0.0f, 2.0f, 40.0f};
    wall.size = {30.0f, 4.0f, 1.0f};
    addSlab(e, wall);
  });
  steps(50);
  for (const StuckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Where the wall stands, the bike is put just before it.
    const dl::Vec3 at = c.position + dl::Vec3(0.0f, 0.0f, c.wall ? 38.6f : 0.0f);
    bike().transform().setPositionAndRotation(at, dl::Euler(c.euler.x, c.euler.y, c.euler.z));
    body().setVelocity(dl::Vec3(0.0f));
    body().setAngularVelocity(dl::Vec3(0.0f));
    EXPECT_TRUE(backOnItsWheels(5.0));
    // And it stays on them, at rest rather than thrown about.
    hold(0.0f);
    steps(50);
    EXPECT_GT(glm::dot(bike().transform().up(), dl::kVecUp), 0.9f);
    EXPECT_LT(bike().speed, 20.0f);
  }
}

}  // namespace
}  // namespace game::test
