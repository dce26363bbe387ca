// Gear positions, change delays and the boost refill.
#include <memory>

#include "bike_fixture.h"
#include "engine/audio/audio_clip.h"

namespace game::test {
namespace {

class BikeGearbox : public BikeFixture {
 protected:
  // A second of silence, so the gear-change channel reports when it was played.
  void giveGearSound() {
    auto clip = std::make_shared<dl::AudioClip>();
    clip->pcm.assign(44100, 0);
    bike().bikeSounds.switchGear->clip = clip;
  }
  bool gearSoundPlayed() {
    bool played = bike().bikeSounds.switchGear->isPlaying();
    bike().bikeSounds.switchGear->stop();
    return played;
  }
};

TEST_F(BikeGearbox, AssembledBikeStartsInReverseOrNeutral) {
  BikeControl& automatic = makeBike();
  EXPECT_EQ(automatic.currentGear, 0);
  EXPECT_FALSE(automatic.NeutralGear);

  TrackSlab pad;
  pad.center = {20.0f, -0.5f, 0.0f};
  build([&](dl::Engine& e) { addSlab(e, pad); });
  BikeBuild where;
  where.position = {20.0f, 0.45f, 0.0f};
  BikeControl& manual = buildBike(engine, manualTuning(), where);
  EXPECT_EQ(manual.currentGear, 0);
  EXPECT_TRUE(manual.NeutralGear);
}

TEST_F(BikeGearbox, FirstThrottleStepShiftsFromReverseIntoFirst) {
  makeBike();
  steps(5);
  EXPECT_EQ(bike().currentGear, 0);
  hold(1.0f);
  steps(1);
  EXPECT_EQ(bike().currentGear, 1);
  EXPECT_FLOAT_EQ(bike().shiftTime, 0.9f);  // 1 after the change, less one step's run-down
}

TEST_F(BikeGearbox, UpShiftHoldsOtherChangesForOneSecond) {
  makeBike(manualTuning());  // no automatic changes in between
  giveGearSound();
  bike().currentGear = 2;
  bike().NeutralGear = false;
  bike().ShiftUp();
  EXPECT_EQ(bike().currentGear, 3);
  EXPECT_TRUE(gearSoundPlayed());
  EXPECT_FLOAT_EQ(bike().shiftTime, 1.0f);

  stepGameSeconds(0.5, kStep);
  bike().ShiftUp();
  bike().ShiftDown();
  EXPECT_EQ(bike().currentGear, 3);
  EXPECT_FALSE(gearSoundPlayed());

  stepGameSeconds(0.52, kStep);
  bike().ShiftDown();
  EXPECT_EQ(bike().currentGear, 2);
  EXPECT_FLOAT_EQ(bike().shiftTime, 2.0f);
  // A down-shift holds changes for only 0.1 s.
  stepGameSeconds(0.06, kStep);
  bike().ShiftDown();
  EXPECT_EQ(bike().currentGear, 2);
  stepGameSeconds(0.06, kStep);
  bike().ShiftDown();
  EXPECT_EQ(bike().currentGear, 1);
}

TEST_F(BikeGearbox, NoChangePastReverseOrTopGear) {
  makeBike();
  giveGearSound();
  bike().ShiftDown();  // already in reverse
  EXPECT_EQ(bike().currentGear, 0);
  EXPECT_FALSE(gearSoundPlayed());

  const int top = static_cast<int>(bike().bikeSetting.gears.size()) - 1;
  bike().currentGear = top;
  bike().ShiftUp();
  EXPECT_EQ(bike().currentGear, top);
  EXPECT_FALSE(gearSoundPlayed());
}

TEST_F(BikeGearbox, ManualGearboxRunsReverseNeutralFirst) {
  makeBike(manualTuning());
  struct Change {
    bool up;
    int gear;
    bool neutral;
  };
  // From neutral: down to reverse, up to neutral, up to first, up to second, down to first,
  // down to neutral, down to reverse.
  const Change changes[] = {{false, 0, false}, {true, 0, true},  {true, 1, false}, {true, 2, false},
                            {false, 1, false}, {false, 0, true}, {false, 0, false}};
  for (const Change& c : changes) {
    stepGameSeconds(1.02, kStep);
    c.up ? bike().ShiftUp() : bike().ShiftDown();
    EXPECT_EQ(bike().currentGear, c.gear) << (c.up ? "up" : "down");
    EXPECT_EQ(bike().NeutralGear, c.neutral) << (c.up ? "up" : "down");
  }
}

TEST_F(BikeGearbox, AddBoostRefillsOnlyBelowAFullBarAndHasNoUpperClamp) {
  makeBike();
  const struct {
    float reserve, expected;
  } cases[] = {{100.0f, 100.0f}, {99.0f, 139.0f}, {90.0f, 130.0f}, {0.0f, 40.0f}, {130.0f, 130.0f}};
  for (const auto& c : cases) {
    bike().powerShift = c.reserve;
    bike().addBoost(40.0f);
    EXPECT_FLOAT_EQ(bike().powerShift, c.expected) << "from " << c.reserve;
  }
}

}  // namespace
}  // namespace game::test
