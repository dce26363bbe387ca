#pragma once
// The daily bonus panel's component: 1 s after the menu starts it decides whether a bonus is
// due, shows the panel with the due entry highlighted (only when the welcome bonus was taken;
// before that the welcome-bonus sequence shows the panel), and grants the entry the player taps.
//
// Day rules (days measured by the run's first time keeper): 1 day after the last claim the next
// entry is offered; 2 days or more start again at entry 0; less than a day offers nothing. After
// the last entry the sequence starts again at entry 0 on a later day. A claim "in the future"
// (the clock was set back) restarts at entry 0, and a stored entry number that is not an entry
// offers entry 0.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/vec.h"
#include "engine/ui/widgets.h"

namespace game {

enum class BonusType {
  Coins = 0,  // add `integer` coins
  bike = 1,   // unlock bike `integer`
};

struct Bonus {
  BonusType bonusType = BonusType::Coins;
  int32_t integer = 0;              // coins, or the bike number
  dl::Ref<dl::Button> bonusButton;  // its image and its children's images are tinted
};

class DailyBonus : public dl::Component {
 public:
  static constexpr float kStartCheckDelay = 1.0f;  // s of game time after start
  static constexpr float kOtherEntryAlpha = 0.67f;
  static constexpr float kPulseScale = 0.4f;  // the due entry's scale tween goes to this
  static constexpr float kPulseSeconds = 1.0f;

  dl::Ref<dl::GameObject> dailyBonusUIObject;  // the panel
  std::vector<Bonus> dailyBonuses;             // one per day of the sequence; entry 0 first
  int currentBonus = 0;                        // the entry on offer

  // Bound to entry `bonusID`'s button.
  void GiveBonus(int bonusID);

 protected:
  void start() override;

 private:
  dl::Routine dueCheck();
  void resetSequence();
  void ArrangeCurrentBonus();
  void SetColor(dl::Button& button, const dl::Color& color);
  void stopPulse(size_t entry);
  void grant(const Bonus& bonus);  // the entry's coins or bike

  std::vector<dl::Vec3> restScales_;  // each entry button's scale before any pulse
};

}  // namespace game
