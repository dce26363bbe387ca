// Racing level 1 ridden with key taps only, the way a person plays it on a keyboard: the script
// in tests/e2e/scripts answers the start dialogs and presses the keys, nothing steers for it.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "e2e/ride_support.h"

namespace dl::test {
namespace {

using TapRide = GameRun;

TEST_F(TapRide, ShortKeyTapsFinishTheFirstRacingLevel) {
  std::ifstream in(DIRTLINE_SOURCE_DIR "/tests/e2e/scripts/tap_ride_racing1.script");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty()) << "tests/e2e/scripts/tap_ride_racing1.script is missing";
  startRide(0, 1, false);
  runScript(text.str());

  // Where the bike was every second, so a failure shows where the ride went wrong.
  std::string trace;
  double nextSample = 0;
  const bool finished = runUntil(
      [&] {
        const double t = engine().time().realtimeSinceStartup();
        if (t >= nextSample && bike()) {
          const Vec3 p = bike()->transform().position();
          const Vec3 f = bike()->transform().forward();
          char line[120];
          std::snprintf(line, sizeof line,
                        "t %.0f s: x %.1f y %.1f z %.1f heading %.0f speed %.0f\n", t, p.x, p.y,
                        p.z, std::atan2(f.x, f.z) * 57.2958, bike()->speed);
          trace += line;
          nextSample = t + 1.0;
        }
        return scriptDone();
      },
      200.0);
  ASSERT_TRUE(finished) << "the script did not end\n" << trace;
  for (const ScriptError& e : scriptFailures())
    ADD_FAILURE() << "line " << e.line << ": " << e.message;
  EXPECT_TRUE(active("RideCanvas/LevelComplete")) << "the ride was not completed\n" << trace;
  EXPECT_FALSE(active("RideCanvas/FailDialog"));
  EXPECT_TRUE(game::GameConstant::GetLevelStatus(0, 1));
}

}  // namespace
}  // namespace dl::test
