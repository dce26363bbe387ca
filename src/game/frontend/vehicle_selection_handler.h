#pragma once
// The bike screen: browse the bikes in the showroom, see each bike's stats panel, unlock a
// locked bike with coins ("Car" + n), select an unlocked one: GameConstant.vehicleNo and the
// stored "selectedCar" take its number and the ride loads. Back returns to the mode selection.
#include <vector>

#include "game/frontend/selection_screen.h"

namespace game {

class VehicleSelection_Handler : public SelectionScreen {
 public:
  dl::Ref<dl::GameObject> videoCoins, coinBar;
  bool showStats = true;  // browsing switches the stats panel and the model
  bool inColorPicker = false;
  std::vector<dl::Ref<dl::GameObject>> vehicleStats;  // stats panel of each bike
  std::vector<dl::Ref<dl::GameObject>> colorPicker;

  // Called by the menu when a level card is chosen.
  void initializeData();
  void backVehicleSelection();

 protected:
  void onEnable() override;
  std::string unlockKey(int n) const override;
  bool switchesModels() const override { return showStats; }
  void onRefresh() override;
  void storeChoice() override;
};

}  // namespace game
