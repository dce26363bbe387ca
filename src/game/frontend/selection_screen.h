#pragma once
// What the bike and the rider screens share: browsing items 0..N-1 with two arrows, the model
// on show switched 0.3 s (real time) after each press, a lock panel with the price over a
// locked item, unlocking with coins, the insufficient-coins prompt, and selecting, which stores
// the choice and loads the ride behind the menu's loading overlay. Item 0 is always available;
// item n >= 1 is unlocked when its stored key is not 0.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class SelectionScreen : public dl::Component {
 public:
  int shownId = 0;                        // the item on show; kept while the menu lives
  std::vector<float> cameraLookAt_ZAxis;  // one entry per item: its length is the count
  dl::Ref<dl::GameObject> rightButton, leftButton;
  dl::Ref<dl::GameObject> selectButton;
  dl::Ref<dl::GameObject> carLocked;  // lock panel; its third child carries the price text
  dl::Ref<dl::GameObject> unlockButton;
  dl::Ref<dl::GameObject> insufficientCoins;
  std::vector<dl::Ref<dl::GameObject>> vehicle;  // the model of each item

  // "Left" or "Right" from the arrows; any other text only clicks.
  void SelectionButtonEvent(const std::string& temp);
  void unlockCar();
  void openStore();
  void notOpenStore();
  void selectCurrentCar();

  int count() const { return static_cast<int>(cameraLookAt_ZAxis.size()); }
  bool isUnlocked(int id) const;

 protected:
  // The refresh after every change of shownId and on every opening.
  void leftRight_Button_Activity();
  void checkCarUnlock();
  // The stored key that unlocks item n (n >= 1).
  virtual std::string unlockKey(int n) const = 0;
  // Steps of the refresh that differ (the bike screen's stats panels).
  virtual bool switchesModels() const { return true; }
  virtual void onRefresh() {}
  // Stores the choice; the scene load follows.
  virtual void storeChoice() = 0;
  void showSelect();  // lock panel hidden, select shown, unlock hidden

 private:
  dl::Routine showVehicle(int vehicleId);
  dl::Routine delayedSceneStart();
};

}  // namespace game
