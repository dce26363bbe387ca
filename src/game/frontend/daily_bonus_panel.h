#pragma once
// The daily bonus panel's entries as the menu lays them out: one card per day in a row, each a
// button that claims its entry. The cards rest at a small scale so that the due entry's pulse
// (to the scale DailyBonus gives it) is a gentle swell.
#include <functional>
#include <string>
#include <vector>

#include "game/economy/daily_bonus.h"
#include "game/garage/garage.h"
#include "game/ui/ui_kit.h"

namespace game {

struct DailyBonusEntry {
  BonusType type = BonusType::Coins;
  int32_t amount = 0;           // coins, or the bike number
  std::string caption;          // under the picture: the amount, or the bike's name
  dl::Color paint{1, 1, 1, 1};  // a bike entry's picture colour
};

// The menu's sequence: coins that grow day by day, with the garage's second and third bikes
// along the way (bikes it does not have are left out).
std::vector<DailyBonusEntry> menuDailyBonusEntries(const Garage& garage);

// The whole dialog as the menu shows it: a shade named "DailyBonus" on `canvas` with a titled
// box and a LATER button that closes it unclaimed, hidden; its DailyBonus component goes on
// `host`.
DailyBonus& buildDailyBonusDialog(ui::Kit& kit, dl::GameObject& canvas, dl::GameObject& host,
                                  const std::vector<DailyBonusEntry>& entries,
                                  std::function<void()> click);

inline constexpr float kBonusCardRestScale = 0.36f;  // the pulse swells it to DailyBonus's 0.4

// The DailyBonus component goes on `host` (an object active when the menu loads, so its start
// check runs); `panel` is the object it shows and hides; the cards go into `box` in a row
// centred at `rowY`, with a line of text above them. `click` plays the click sound.
DailyBonus& buildDailyBonusContent(ui::Kit& kit, dl::GameObject& host, dl::GameObject& panel,
                                   dl::GameObject& box, const std::vector<DailyBonusEntry>& entries,
                                   float rowY, std::function<void()> click);

}  // namespace game
