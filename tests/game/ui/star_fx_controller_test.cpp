/*
 * Steps a row of three stars through game time and counts how many are showing. The row turns on
 * one star per delay until it has shown ea of them or run out, then sets isEnd. It starts by
 * itself once frames run, and Reset hides the stars and starts the count over.
 */
#include "game/ui/star_fx_controller.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

struct StarRowTest : dl::test::EngineFixture {
  starFxController* row = nullptr;
  std::vector<dl::GameObject*> stars;
  StarRowTest() {
    engine.build([this](dl::Engine& e) {
      dl::GameObject& root = e.createObject("Stars");
      row = &root.addComponent<starFxController>();
      for (int i = 0; i < 3; ++i) {
        dl::GameObject& s = e.createObject("Star" + std::to_string(i), &root.transform());
        // Stars begin hidden, so the count covers only those the row has turned on.
        s.setActive(false);
        stars.push_back(&s);
        row->starFX.push_back(&s);
      }
      row->delay = 0.5f;
      row->ea = 2;
    });
  }
  int shown() const {
    int n = 0;
    for (auto* s : stars)
      n += s->activeSelf();
    return n;
  }
};

TEST_F(StarRowTest, RevealsEaStarsDelayApart) {
  EXPECT_EQ(starFxController::myStarFxController.get(), row);
  row->Reset();
  // Stops two frames short of the 0.5 delay, then crosses it with a millisecond to spare, so
  // rounding in the frame sum can't decide the result.
  stepGameSeconds(0.5 - 2 * dl::test::kFrame);
  EXPECT_EQ(shown(), 0);
  stepGameSeconds(2 * dl::test::kFrame + 1e-3);
  EXPECT_TRUE(stars[0]->activeSelf());
  EXPECT_EQ(shown(), 1);
  stepGameSeconds(0.5);
  EXPECT_EQ(shown(), 2);
  // Long enough for a third star at 1.5 s, had ea not been 2.
  stepGameSeconds(2.0);
  EXPECT_EQ(shown(), 2) << "no star past ea";
  EXPECT_TRUE(row->isEnd);
}

TEST_F(StarRowTest, TheBrakeKeyLeavesEarnedStarsAndResetReplaysThem) {
  row->ea = 3;
  stepGameSeconds(2.0);
  ASSERT_EQ(shown(), 3);
  engine.input().pressKey(dl::Key::DownArrow);
  stepFrames(1);
  engine.input().releaseKey(dl::Key::DownArrow);
  EXPECT_EQ(shown(), 3) << "the Down arrow brakes; it must not hide the stars";
  EXPECT_TRUE(row->isEnd);

  // No frame runs between the reset and the checks, so it must take effect at once.
  row->Reset();
  EXPECT_EQ(shown(), 0);
  EXPECT_FALSE(row->isEnd);
  EXPECT_EQ(row->currentEa, 0);
}

TEST_F(StarRowTest, EaLargerThanTheRowShowsWhatExists) {
  // Five stars would take 2.5 s, so 4 s leaves time to run past the end of the three.
  row->ea = 5;
  stepGameSeconds(4.0);
  EXPECT_EQ(shown(), 3);
  EXPECT_TRUE(row->isEnd);
}

}  // namespace
}  // namespace game
