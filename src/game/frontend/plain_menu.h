#pragma once
// A plain menu: choose a mode and an open level card, see the coin balance, ride. It stands in
// for the full front end and hands over to the ride exactly as that will: through
// GameConstant.selectedMode and the stored "Selected_level".
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace game {

class PlainMenu : public dl::Component {
 public:
  static constexpr int kCards = 5;  // level cards per mode; card k starts level k + 1

  dl::Ref<dl::Text> coinsText;
  dl::Ref<dl::Text> modeText;
  std::vector<dl::Ref<dl::Button>> cards;
  std::vector<dl::Ref<dl::Text>> cardLabels;
  std::vector<dl::Ref<dl::Image>> modeButtons;  // the chosen mode's button is lit

  void SelectMode(int mode);
  void PlayCard(int card);
  void Quit();

 protected:
  void start() override;
  void frameStep() override;

 private:
  void refreshCards();
};

// Builds the menu scene's objects.
void buildPlainMenu(dl::Engine& engine);

}  // namespace game
