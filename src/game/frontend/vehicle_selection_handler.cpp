/*
 * Fills in the bike-specific steps of the shared selection screen: the unlock key, the stats
 * panels and where the choice is kept. The menu calls initializeData to open on the bike last
 * shown. Back either closes the colour picker or leaves the screen, depending on inColorPicker.
 */
#include "game/frontend/vehicle_selection_handler.h"

#include "engine/core/prefs.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/frontend/menus_script_handler.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace game {
namespace {

void show(const dl::Ref<dl::GameObject>& o, bool active) {
  if (dl::GameObject* g = o.get()) g->setActive(active);
}

}  // namespace

void VehicleSelection_Handler::onEnable() {
  if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) m->updateAllCoins();
}

void VehicleSelection_Handler::initializeData() {
  if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) m->notInStore = false;
  leftRight_Button_Activity();
}

std::string VehicleSelection_Handler::unlockKey(int n) const {
  return keys::car(n);
}

void VehicleSelection_Handler::onRefresh() {
  if (!showStats) return;
  // One pass hides the old panel and shows the new; a bike with no panel of its own leaves them
  // all hidden.
  for (size_t i = 0; i < vehicleStats.size(); ++i)
    show(vehicleStats[i], static_cast<int>(i) == shownId);
}

void VehicleSelection_Handler::storeChoice() {
  // The static serves the running program; the stored number outlasts it.
  GameConstant::vehicleNo = shownId;
  prefs().setInt(keys::kSelectedCar.str(), shownId);
  DezovAvuZaziruz::HideBannerAd();
  DezovAvuZaziruz::ShowRectBanner(AdSize::MediumRectangle, AdPosition::TopRight);
}

void VehicleSelection_Handler::backVehicleSelection() {
  if (inColorPicker) {
    inColorPicker = false;
    show(leftButton, true);
    show(rightButton, true);
    show(videoCoins, true);
    show(coinBar, true);
    for (auto& panel : colorPicker)
      show(panel, false);
    // The arrows and the select control follow the bike on show, locked or not.
    leftRight_Button_Activity();
    return;
  }
  menuClick();
  if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) m->backFromVehicleSelection();
}

}  // namespace game
