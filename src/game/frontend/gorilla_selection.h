#pragma once
// The rider screen: browse the riders in their showroom, unlock a locked rider with coins
// ("Gorilla" + n), select an unlocked one: GameConstant.GorilaNo and the stored
// "selectedGorilla" take its number and the ride loads. Back returns to the bike screen.
#include <vector>

#include "game/frontend/selection_screen.h"

namespace game {

class gorillaSelection : public SelectionScreen {
 public:
  dl::Ref<dl::GameObject> GorillaSelecionScreen;    // the rider screen's UI
  dl::Ref<dl::GameObject> GorilaObjects;            // parent of the rider models
  std::vector<dl::Ref<dl::GameObject>> riderCards;  // name card of each rider, shown with it

  void initializeData();
  void backVehicleSelection();

 protected:
  void onEnable() override;
  std::string unlockKey(int n) const override;
  void storeChoice() override;
  void onRefresh() override;
};

}  // namespace game
