/*
 * Browses a row of items and lets the player unlock one with coins or ride with it. A change of
 * shownId goes through leftRight_Button_Activity, which sets the arrows, calls the subclass's
 * onRefresh, starts the delayed model switch and lets checkCarUnlock choose between the select and
 * unlock controls. Unlocks live in the settings store under the subclass's unlockKey, and coins go
 * through the shared store handler. Selecting calls storeChoice before the scene load.
 */
#include "game/frontend/selection_screen.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/widgets.h"
#include "game/economy/my_store_handler.h"
#include "game/frontend/menus_script_handler.h"
#include "game/state/scene_numbers.h"

namespace game {
namespace {

void show(const dl::Ref<dl::GameObject>& o, bool active) {
  if (dl::GameObject* g = o.get()) g->setActive(active);
}

}  // namespace

bool SelectionScreen::isUnlocked(int id) const {
  if (id == 0) return true;
  return engine().prefs().getInt(unlockKey(id), 0) != 0;
}

void SelectionScreen::SelectionButtonEvent(const std::string& temp) {
  menuClick();
  if (temp == "Left" && shownId > 0) {
    --shownId;
  } else if (temp == "Right" && shownId < count() - 1) {
    ++shownId;
  } else {
    // At either end the press clicks but changes nothing, so browsing never wraps round.
    return;
  }
  leftRight_Button_Activity();
}

void SelectionScreen::showSelect() {
  show(carLocked, false);
  show(selectButton, true);
  show(unlockButton, false);
}

void SelectionScreen::leftRight_Button_Activity() {
  if (shownId == 0)
    show(leftButton, false), showSelect();
  else
    show(leftButton, true);
  show(rightButton, shownId != count() - 1);
  onRefresh();
  // The id is passed by value, so the routine shows the item of its own press even when shownId
  // moves on during the wait.
  if (switchesModels()) startRoutine(showVehicle(shownId));
  if (shownId != 0) checkCarUnlock();
}

void SelectionScreen::checkCarUnlock() {
  if (isUnlocked(shownId)) {
    showSelect();
    return;
  }
  show(carLocked, true);
  show(unlockButton, true);
  show(selectButton, false);
  dl::GameObject* lock = carLocked.get();
  const MyStoreHandler* w = MyStoreHandler::myStoreInstance.get();
  // The price is the third child, so a panel with fewer children must not be indexed.
  if (lock && w && lock->transform().childCount() > 2)
    if (auto* price = lock->transform().child(2)->gameObject().getComponent<dl::Text>())
      price->text = std::to_string(w->returnCostOfProduct(shownId));
}

dl::Routine SelectionScreen::showVehicle(int vehicleId) {
  co_await dl::WaitReal{0.3f};
  for (auto& model : vehicle)
    show(model, false);
  if (vehicleId >= 0 && vehicleId < static_cast<int>(vehicle.size()))
    show(vehicle[static_cast<size_t>(vehicleId)], true);
}

void SelectionScreen::unlockCar() {
  menuClick();
  MyStoreHandler* w = MyStoreHandler::myStoreInstance.get();
  // An item already unlocked is turned away here, so a second press cannot charge for it again.
  if (!w || shownId == 0 || isUnlocked(shownId)) return;
  const int price = w->returnCostOfProduct(shownId);
  // Coins equal to the price are enough: 500 coins buy an item of 500 and leave 0.
  if (w->getTotalCoins() < price) {
    show(insufficientCoins, true);
    return;
  }
  // The price and the unlock are stored together: a kill between them must not take the coins
  // without the bike or rider.
  dl::Prefs& prefs = engine().prefs();
  prefs.transaction([&] {
    w->setTotalCoins(w->getTotalCoins() - price);
    prefs.setInt(unlockKey(shownId), 1);
  });
  showSelect();
  if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) m->updateAllCoins();
}

void SelectionScreen::openStore() {
  menuClick();
  show(insufficientCoins, false);
  if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) m->storeStatus(true);
}

void SelectionScreen::notOpenStore() {
  menuClick();
  show(insufficientCoins, false);
}

void SelectionScreen::selectCurrentCar() {
  menuClick();
  // A locked item is never had for free, whatever showed the select control.
  if (!isUnlocked(shownId)) {
    dl::log("menu: " + unlockKey(shownId) + " is locked; unlock it first");
    checkCarUnlock();
    return;
  }
  storeChoice();
  startRoutine(delayedSceneStart());
}

dl::Routine SelectionScreen::delayedSceneStart() {
  // Hidden before the wait, so that the control cannot be pressed again while the load is on its
  // way.
  show(selectButton, false);
  co_await dl::WaitGame{0.0f};
  if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) show(m->loadingScreenObject, true);
  engine().loadScene(kRideScene);
}

}  // namespace game
