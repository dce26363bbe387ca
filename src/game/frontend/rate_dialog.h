#pragma once
// The rating dialog's content as both scenes lay it out, inside a dialog box of at least
// 1000 x 620: the rating panel (its title in the top 140 units, five stars, submit, not now)
// and the thank-you panel (continue). Showing the host opens it afresh.
#include <functional>
#include <string>

#include "game/ui/ui_kit.h"

namespace game {

class RateSystem;

struct RateDialogActions {
  std::function<void()> starClick;  // before a star's own action (the click sound)
  std::function<void()> submit;     // before the rating is submitted (the click sound)
  std::function<void()> notNow;     // the rating panel's way out without a rating
  std::function<void()> done;       // the thank-you panel's continue
};

// The dialog's RateSystem goes on `host`, the object that is shown and hidden; the panels go
// into `box`. An empty title leaves the top of the box to the box's own.
RateSystem& buildRateContent(ui::Kit& kit, dl::GameObject& host, dl::GameObject& box,
                             const std::string& title, const RateDialogActions& actions);

}  // namespace game
