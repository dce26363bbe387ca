// Every bike of the shipped garage measured on the handling straight (support/bike_telemetry.h):
// its stats panel must show what it really does. The figures in assets/garage.json are written
// by the measurement, not by hand: after a tuning change run
//
//   DIRTLINE_WRITE_FIGURES=1 ./build/release/tests/test_game_scenes --gtest_filter='*Figures*'
//
// and the file's "figures" entries are rewritten from the ride.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/garage/garage_file.h"
#include "game/scenes/bike_tuning_for_garage.h"
#include "support/bike_telemetry.h"

namespace game::test {
namespace {

const Garage& shipped() {
  static const Garage g = [] {
    GarageResult r = parseGarageFile(defaultGarageFile());
    return r.garage ? *r.garage : fallbackGarage();
  }();
  return g;
}

std::string figuresEntry(const telemetry::Acceleration& m) {
  char text[96];
  std::snprintf(text, sizeof text, "\"figures\": {\"topSpeed\": %.0f, \"zeroTo100\": %.2f}",
                std::floor(m.topSpeed), m.zeroTo100);
  return text;
}

class BikeFigures : public ::testing::TestWithParam<int> {};

TEST_P(BikeFigures, ThePanelShowsWhatTheBikeDoes) {
  ASSERT_LT(static_cast<size_t>(GetParam()), shipped().bikes.size());
  const BikeSpec& spec = shipped().bikes[static_cast<size_t>(GetParam())];
  const telemetry::Acceleration m = telemetry::measureAcceleration(bikeTuningFor(spec));
  std::printf("[ figures  ] %s: %s\n", spec.name.c_str(), figuresEntry(m).c_str());
  ASSERT_GT(m.zeroTo100, 0.0) << spec.name << " never reached speed 100";
  EXPECT_NEAR(m.topSpeed, spec.figures.topSpeed, 1.0f) << spec.name;
  EXPECT_NEAR(m.zeroTo100, spec.figures.zeroTo100, 0.02) << spec.name;
}

TEST_P(BikeFigures, TheBoostGainsAThirdStraightAndStopsWithinASeventhOverTheTop) {
  // From 60 in second gear or above, 3 s with the boost key against 3 s without, nobody
  // steering; then boosting from the top speed.
  ASSERT_LT(static_cast<size_t>(GetParam()), shipped().bikes.size());
  const BikeSpec& spec = shipped().bikes[static_cast<size_t>(GetParam())];
  telemetry::Figures f;
  f.topSpeed = spec.figures.topSpeed;
  telemetry::measureBoost(bikeTuningFor(spec), f);
  std::printf("[ figures  ] %s: boost %.1f against %.1f in 3 s, yaw %.3f rad/s, top %.0f\n",
              spec.name.c_str(), f.boostGain, f.plainGain, f.boostYawRate, f.boostOverTop);
  EXPECT_GE(f.boostGain, 1.3f * f.plainGain) << spec.name;
  EXPECT_LT(f.boostYawRate, 0.05f) << spec.name << ": the boost turned the bike";
  EXPECT_GT(f.boostOverTop, spec.figures.topSpeed) << spec.name;
  EXPECT_LE(f.boostOverTop, 1.15f * spec.figures.topSpeed) << spec.name;
}

INSTANTIATE_TEST_SUITE_P(ShippedBikes, BikeFigures, ::testing::Range(0, 6));

// Rewrites the figures of assets/garage.json from the measurement, when asked to.
TEST(ShippedGarageFigures, WrittenFromTheRideWhenAsked) {
  if (!std::getenv("DIRTLINE_WRITE_FIGURES")) GTEST_SKIP() << "set DIRTLINE_WRITE_FIGURES=1";
  const std::string path = DIRTLINE_SOURCE_DIR "/assets/garage.json";
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  std::string file = text.str(), out;
  // Each bike's `"figures": { ... }` entry, up to its first closing brace, is replaced.
  const std::string key = "\"figures\": {";
  size_t at = 0, bike = 0;
  for (size_t from = file.find(key); from != std::string::npos && bike < shipped().bikes.size();
       from = file.find(key, at), ++bike) {
    const size_t close = file.find('}', from);
    if (close == std::string::npos) break;
    const auto m = telemetry::measureAcceleration(bikeTuningFor(shipped().bikes[bike]));
    out += file.substr(at, from - at) + figuresEntry(m);
    at = close + 1;
  }
  out += file.substr(at);
  ASSERT_EQ(bike, shipped().bikes.size()) << "a bike without figures in " << path;
  std::ofstream(path) << out;
}

TEST(ShippedGarage, DearerBikesRideBetterAndSpreadOverTheRange) {
  const Garage& g = shipped();
  ASSERT_GE(g.bikes.size(), 6u);
  ASSERT_GE(g.riders.size(), 4u);
  for (size_t i = 1; i < g.bikes.size(); ++i) {
    EXPECT_GT(g.costOfProduct[i], g.costOfProduct[i - 1]);
    EXPECT_GT(g.bikes[i].figures.topSpeed, g.bikes[i - 1].figures.topSpeed) << g.bikes[i].name;
    EXPECT_LT(g.bikes[i].figures.zeroTo100, g.bikes[i - 1].figures.zeroTo100) << g.bikes[i].name;
  }
  // The starter reaches 100 within 6 s, the best bike within 4 s, and the top speeds spread over
  // at least 25 speed units.
  EXPECT_LT(g.bikes.front().figures.zeroTo100, 6.0f);
  EXPECT_LT(g.bikes.back().figures.zeroTo100, 4.0f);
  EXPECT_GE(g.bikes.back().figures.topSpeed - g.bikes.front().figures.topSpeed, 25.0f);
}

}  // namespace
}  // namespace game::test
