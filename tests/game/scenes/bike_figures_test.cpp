// Every bike of the shipped garage ridden at full throttle on a long straight: its stats panel
// must show what it really does.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/bike/bike_fixture.h"
#include "game/garage/garage_file.h"
#include "game/scenes/bike_tuning_for_garage.h"

namespace game::test {
namespace {

struct Measured {
  double zeroTo100 = -1.0;  // s
  float topSpeed = 0.0f;    // speed units
};

class BikeFigures : public BikeFixture, public ::testing::WithParamInterface<int> {
 protected:
  Measured measure(const BikeSpec& spec) {
    makeBike(bikeTuningFor(spec), 3000.0f);
    Measured m;
    const double start = engine.time().time();
    ride(40.0, [&] {
      if (m.zeroTo100 < 0.0 && bike().speed >= 100.0f) m.zeroTo100 = engine.time().time() - start;
      m.topSpeed = std::max(m.topSpeed, bike().speed);
      return false;
    });
    return m;
  }
};

const Garage& shipped() {
  static const Garage g = [] {
    GarageResult r = parseGarageFile(defaultGarageFile());
    return r.garage ? *r.garage : fallbackGarage();
  }();
  return g;
}

TEST_P(BikeFigures, ThePanelShowsWhatTheBikeDoes) {
  ASSERT_LT(static_cast<size_t>(GetParam()), shipped().bikes.size());
  const BikeSpec& spec = shipped().bikes[static_cast<size_t>(GetParam())];
  Measured m = measure(spec);
  std::printf("[ figures  ] %s: \"figures\": {\"topSpeed\": %.0f, \"zeroTo100\": %.2f}\n",
              spec.name.c_str(), m.topSpeed, m.zeroTo100);
  ASSERT_GT(m.zeroTo100, 0.0) << spec.name << " never reached speed 100";
  EXPECT_NEAR(m.topSpeed, spec.figures.topSpeed, 0.05 * spec.figures.topSpeed) << spec.name;
  EXPECT_NEAR(m.zeroTo100, spec.figures.zeroTo100, 0.05 * spec.figures.zeroTo100) << spec.name;
}

INSTANTIATE_TEST_SUITE_P(ShippedBikes, BikeFigures, ::testing::Range(0, 6));

TEST(ShippedGarage, DearerBikesRideBetter) {
  const Garage& g = shipped();
  ASSERT_GE(g.bikes.size(), 6u);
  ASSERT_GE(g.riders.size(), 4u);
  for (size_t i = 1; i < g.bikes.size(); ++i) {
    EXPECT_GT(g.costOfProduct[i], g.costOfProduct[i - 1]);
    EXPECT_GT(g.bikes[i].figures.topSpeed, g.bikes[i - 1].figures.topSpeed) << g.bikes[i].name;
    EXPECT_LT(g.bikes[i].figures.zeroTo100, g.bikes[i - 1].figures.zeroTo100) << g.bikes[i].name;
  }
}

}  // namespace
}  // namespace game::test
