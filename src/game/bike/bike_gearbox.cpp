// Gear changes (automatic gearbox and the manual gear keys) and the boost refill.
#include "engine/audio/audio_source.h"
#include "game/bike/bike_control.h"
#include "game/bike/bike_require.h"

namespace game {

namespace {

constexpr float kUpShiftHold = 1.0f;    // s of scene time before the next change
constexpr float kDownShiftHold = 0.1f;  // s

}  // namespace

void BikeControl::ShiftUp() {
  guarded("BikeControl", "ShiftUp", [&] {
    const float now = sceneTime();
    if (now < shiftDelay) return;
    if (currentGear >= static_cast<int32_t>(bikeSetting.gears.size()) - 1) return;  // top gear
    need(bikeSounds.switchGear, "switchGear sound").play();
    if (!bikeSetting.automaticGear && currentGear == 0) {
      // Manual: reverse -> neutral -> first.
      if (!NeutralGear) {
        NeutralGear = true;
      } else {
        currentGear = 1;
        NeutralGear = false;
      }
    } else {
      ++currentGear;
    }
    shiftDelay = now + kUpShiftHold;
    shiftTime = 1.0f;
  });
}

void BikeControl::ShiftDown() {
  guarded("BikeControl", "ShiftDown", [&] {
    const float now = sceneTime();
    if (now < shiftDelay) return;
    if (currentGear < 1 && !NeutralGear) return;  // already in reverse
    need(bikeSounds.switchGear, "switchGear sound").play();
    if (bikeSetting.automaticGear) {
      if (currentGear > 0) --currentGear;  // a neutral flag left over never takes it below 0
    } else if (currentGear == 0) {
      NeutralGear = false;  // neutral -> reverse
    } else if (currentGear == 1) {
      if (!NeutralGear) {
        currentGear = 0;  // first -> neutral
        NeutralGear = true;
      }
    } else {
      --currentGear;
    }
    shiftTime = 2.0f;
    shiftDelay = now + kDownShiftHold;
  });
}

void BikeControl::addBoost(float amount) {
  // No upper clamp: a pick-up taken just below a full bar overfills it.
  if (powerShift < 100.0f) powerShift += amount;
}

}  // namespace game
