#pragma once
// The daily bonus's time keeper: measures, when it is created, how long ago the last bonus was
// claimed, and raises the offer flag when that is a new day. The first keeper of a run becomes
// `instance` and survives scene changes; a later copy (a scene loaded again) measures once more,
// which can still raise the flag, and then removes itself.
//
// Times come from the device's wall clock. Days are whole 24-hour spans of the difference.
#include <optional>

#include "engine/core/component.h"
#include "game/economy/claim_time.h"

namespace game {

class TimeManagement : public dl::Component {
 public:
  static inline dl::Ref<TimeManagement> instance;

  Ticks currentDate{0};          // local time when the difference was measured
  Ticks bonusTimeDifference{0};  // that moment minus the last claim (0 with no claim stored)

  void GetTheTimeDifference();

  // Whole days of a span, truncated toward zero.
  static int64_t wholeDays(Ticks span);
  // The stored last-claim moment in UTC. A stored text that is not a time is deleted (and
  // logged): it counts as no claim at all, so it can never block the bonus.
  static std::optional<Ticks> storedClaimTime();

 protected:
  void awake() override;
};

}  // namespace game
