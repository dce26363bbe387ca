#include "game/economy/time_management.h"

#include "engine/core/device.h"
#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "game/economy/constants.h"

namespace game {

void TimeManagement::awake() {
  if (!instance) {
    instance = this;
    dontDestroyOnLoad(engine(), gameObject());
  } else if (instance.get() != this) {
    destroy(engine(), gameObject());  // at the end of the frame
  }
  GetTheTimeDifference();
}

int64_t TimeManagement::wholeDays(Ticks span) {
  return std::chrono::duration_cast<std::chrono::days>(span).count();
}

std::optional<Ticks> TimeManagement::storedClaimTime() {
  if (!Constants::HasDailyBonusLastTime()) return std::nullopt;
  std::string text = Constants::GetDailyBonusLastTime();
  std::optional<Ticks> utc = decodeClaimTime(text);
  if (!utc) {
    dl::logWarning("daily bonus: the stored claim time \"" + text +
                   "\" is not a time; treated as none");
    Constants::DeleteDailyBonusLastTime();
  }
  return utc;
}

void TimeManagement::GetTheTimeDifference() {
  const dl::WallClock& clock = device().wallClock();
  currentDate = localNowTicks(clock);
  std::optional<Ticks> claimUtc = storedClaimTime();
  // The stored moment is UTC; on the local clock it reads with the local offset added, so the
  // difference is the true time that has passed.
  Ticks claimLocal =
      claimUtc ? *claimUtc + std::chrono::duration_cast<Ticks>(clock.localOffset()) : currentDate;
  bonusTimeDifference = currentDate - claimLocal;
  // A claim "in the future" means the clock was set back since: that is no new day, and nothing
  // is due until the clock has passed the claim again (else every step back would pay again).
  if (wholeDays(bonusTimeDifference) > 0) Constants::SetDailyBonusDontShowAgain(1);
  // A claim whose moment was lost (unreadable text) must not block the bonus either.
  if (!claimUtc && Constants::GetDailyBonusDontShowAgain() != 1)
    Constants::SetDailyBonusDontShowAgain(1);
}

}  // namespace game
