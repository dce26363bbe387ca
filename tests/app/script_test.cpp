/*
 * Checks the script parser by its error reports and the script runner by what it does to a live
 * engine. The runner tests parse a text, then call beforeFrame and step the engine in turn until
 * beforeFrame returns false. Effects are read from the engine's own input, prefs, clock and
 * objects, and failed expectations from the runner's list. Steps have the fixed length
 * test::kFrame, so waits and key holds can be checked to within a frame or two.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/prefs.h"
#include "engine/ui/widgets.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

TEST(ScriptParse, ReportsEachBadLineWithItsNumber) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"wait frames 3\nfly away", 2, "unknown command"},
      {"click", 1, "missing argument"},
      {"expect text A/B \"open", 1, "unclosed quote"},
      {"\n\nwait game soon", 3, "not a number"},
      {"key tap nokey", 1, "unknown key"},
      {"pad tap z", 1, "unknown controller button"},
      {"pad axis rightz 0.5", 1, "unknown controller axis"},
      {"pad axis lt 2", 1, "from -1 to 1"},
      // Numbers that would never end a wait or would overflow.
      {"wait frames 1e300", 1, "whole number from 0"},
      {"wait frames nan", 1, "whole number from 0"},
      {"wait frames 2147483648", 1, "whole number from 0"},
      {"wait frames -1", 1, "whole number from 0"},
      {"wait game nan", 1, "not a number"},
      {"wait game inf", 1, "not a number"},
      {"wait real 1e7", 1, "from 0 to 1000000"},
      {"wait active A/B nan", 1, "not a number"},
      {"wait inactive A/B -3", 1, "from 0 to 1000000"},
      {"set pref int coins 1e300", 1, "32-bit int"},
      {"set pref int coins 2147483648", 1, "32-bit int"},
      {"set pref int coins 1.5", 1, "32-bit int"},
      {"set pref float volume nan", 1, "finite number"},
      {"set pref float volume 1e39", 1, "finite number"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptError> errors;
    EXPECT_FALSE(parseScript("t", c.text, errors)) << c.text;
    // Must be an ASSERT, because the lines after it read errors[0].
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0].line, c.line) << c.text;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  }
}

struct ScriptRun : test::EngineFixture {
  ScriptRunner start(const std::string& text) {
    std::vector<ScriptError> errors;
    auto script = parseScript("t", text, errors);
    EXPECT_TRUE(script.has_value());
    return ScriptRunner(*script, nullptr);
  }
  // beforeFrame comes first so that a command takes effect in the frame that follows it. The cap
  // ends a script that would wait forever, leaving the test's own checks to fail instead of
  // hanging.
  void run(ScriptRunner& r, int maxFrames = 10000) {
    while (r.beforeFrame(engine) && maxFrames-- > 0)
      step(test::kFrame);
  }
};

TEST_F(ScriptRun, ClicksWaitsAndExpectations) {
  GameObject& panel = createObject("Panel");
  GameObject& ok = createObject("Ok", &panel.transform());
  Text& label = createObject("Label", &panel.transform()).addComponent<Text>();
  int clicks = 0;
  ok.addComponent<Button>().onClick = [&] {
    ++clicks;
    label.text = "done";
  };
  ScriptRunner r = start(
      "wait real 1.0\n"
      "click Panel/Ok\n"
      "expect text Panel/Label \"done\"\n"
      "expect inactive Panel/Missing\n"
      "set pref int coins 5\n"
      "expect pref int coins 5\n"
      "expect pref int coins 6\n"  // fails: line 7
      "expect active Panel\n");
  run(r);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(time().realtimeSinceStartup(), 1.0, test::kFrame);
  ASSERT_EQ(r.failures().size(), 1u);
  EXPECT_EQ(r.failures()[0].line, 7);
}

TEST_F(ScriptRun, NumbersAtTheEdgesOfTheirRangesAreKept) {
  ScriptRunner r = start(
      "wait frames 0\n"
      "wait game 0\n"
      "set pref int high 2147483647\n"
      "set pref int low -2147483648\n"
      "set pref float v 0.25\n");
  // The low cap shows that waits of zero do not hold the script up.
  run(r, 10);
  EXPECT_TRUE(r.finished());
  EXPECT_EQ(prefs().getInt("high"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  EXPECT_EQ(prefs().getInt("low"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(prefs().getFloat("v"), 0.25f);
}

// The dialog exists but stays inactive, so the wait can end only by its limit of 2 s, which counts
// as one failure.
TEST_F(ScriptRun, WaitActiveTimesOutWithAFailure) {
  createObject("Dialog").setActive(false);
  ScriptRunner r = start("wait active Dialog 2\n");
  run(r);
  ASSERT_EQ(r.failures().size(), 1u);
  EXPECT_NEAR(time().realtimeSinceStartup(), 2.0, 2 * test::kFrame);
}

TEST_F(ScriptRun, TimedTapsOverlapWhileTheScriptGoesOn) {
  // Throttle tapped for 0.5 s, a steering tap of 0.2 s inside it, as fingers do.
  ScriptRunner r = start(
      "key tap up 0.5\n"
      "wait real 0.1\n"
      "key tap right 0.2\n"
      "wait real 1\n");
  // Held time is added up in whole frames, hence the tolerance of one and a half frames below.
  double upFor = 0, rightFor = 0;
  while (r.beforeFrame(engine)) {
    step(test::kFrame);
    if (input().key(Key::UpArrow)) upFor += test::kFrame;
    // The steering tap lasts from about 0.1 s to 0.3 s, inside the throttle's 0.5 s. A runner that
    // finished one tap before starting the next would fail the check in here.
    if (input().key(Key::RightArrow)) {
      rightFor += test::kFrame;
      EXPECT_TRUE(input().key(Key::UpArrow)) << "both held at once";
    }
  }
  EXPECT_NEAR(upFor, 0.5, 1.5 * test::kFrame);
  EXPECT_NEAR(rightFor, 0.2, 1.5 * test::kFrame);
  // The final wait of 1 s outlasts both taps, so the key must be up again by now.
  EXPECT_FALSE(input().key(Key::UpArrow));
  EXPECT_TRUE(r.failures().empty());
}

TEST_F(ScriptRun, AControllerOfItsOwnPressesTapsAndPulls) {
  ScriptRunner r = start(
      "pad down a\n"
      "pad axis rt 1\n"
      "wait frames 2\n"
      "pad up a\n"
      "pad axis rt 0\n"
      "pad tap b\n"
      "wait frames 3\n");
  int jumpFrames = 0, escapeDowns = 0, escapeHeld = 0;
  float throttle = 0;
  while (r.beforeFrame(engine)) {
    // Input is read after the step, so each pass counts what that frame saw.
    engine.step(test::kFrame);
    jumpFrames += engine.input().button("Jump");
    // Keeps the strongest pull, because the script lets the trigger go again before it ends.
    throttle = std::max(throttle, engine.input().axisRaw("Vertical"));
    // keyDown counts presses and key counts frames held. Both come to 1 for a tap with no duration
    // given.
    escapeDowns += engine.input().keyDown(Key::Escape);
    escapeHeld += engine.input().key(Key::Escape);
  }
  EXPECT_TRUE(r.failures().empty());
  EXPECT_EQ(jumpFrames, 2);
  EXPECT_FLOAT_EQ(throttle, 1.0f);
  EXPECT_EQ(escapeDowns, 1) << "B, tapped: one press";
  EXPECT_EQ(escapeHeld, 1) << "held for one frame";
  EXPECT_FLOAT_EQ(engine.input().axisRaw("Vertical"), 0.0f);
}

}  // namespace
}  // namespace dl
