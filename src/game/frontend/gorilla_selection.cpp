/*
 * Fills in the rider-specific parts of the shared selection screen: the unlock key, the name
 * cards, storing the choice and the way back to the bikes. Enabling the screen first updates the
 * menu's coin displays, then clears the store flag and sets up the arrow buttons.
 */
#include "game/frontend/gorilla_selection.h"

#include "engine/core/prefs.h"
#include "game/frontend/menus_script_handler.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace game {
namespace {

void show(const dl::Ref<dl::GameObject>& o, bool active) {
  if (dl::GameObject* g = o.get()) g->setActive(active);
}

}  // namespace

void gorillaSelection::onEnable() {
  if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) m->updateAllCoins();
  initializeData();
}

void gorillaSelection::initializeData() {
  if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) m->notInStore = false;
  leftRight_Button_Activity();
}

std::string gorillaSelection::unlockKey(int n) const {
  return keys::gorilla(n);
}

void gorillaSelection::onRefresh() {
  // Shows the card whose index equals shownId and hides the others; with a shownId outside the
  // list, none stays visible.
  for (size_t i = 0; i < riderCards.size(); ++i)
    show(riderCards[i], static_cast<int>(i) == shownId);
}

void gorillaSelection::storeChoice() {
  // The static serves the running game, the preference keeps the choice for later runs.
  GameConstant::GorilaNo = shownId;
  prefs().setInt(keys::kSelectedGorilla.str(), shownId);
}

void gorillaSelection::backVehicleSelection() {
  menuClick();
  if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) {
    show(m->vehicleSelection_Canvas, true);
    show(m->vehicleSelection_Showroom, true);
  }
  show(GorillaSelecionScreen, false);
  show(GorilaObjects, false);
}

}  // namespace game
