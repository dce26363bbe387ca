#pragma once
// The menu scene's controller: it shows and hides the menu's panels (loading overlay, welcome
// bonus, main menu, mode selection with its three tier cards, the three level lists, the bike
// screen, store, settings and exit dialogs), hands the chosen mode and level to the ride through
// GameConstant.selectedMode and the stored "Selected_level", runs the menu's two video offers
// (open the next level, free coins), keeps the coin texts up to date and answers Escape.
//
// Mode numbers: 0 racing (beginner card, level_selection_Bigner, raceMode cards), 1 mega-ramp
// (amateur card, level_selection_Amteur, diruZareMode cards), 2 pro (level_selection_Pro, no
// card array). Card k starts level number k + 1 and its first child is its lock overlay.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

namespace game {

class VehicleSelection_Handler;

class Menus_Script_Handler : public dl::Component {
 public:
  static inline dl::Ref<Menus_Script_Handler> msh;  // the live menu's controller

  dl::Ref<dl::GameObject> loadingScreenObject;
  dl::Ref<dl::GameObject> main_menu_screen;
  dl::Ref<dl::GameObject> mode_selection;
  dl::Ref<dl::GameObject> level_selection_Bigner;
  dl::Ref<dl::GameObject> level_selection_Amteur;
  dl::Ref<dl::GameObject> level_selection_Pro;
  dl::Ref<dl::GameObject> unlockLevelsButton;  // open the next level by video, on the lists
  dl::Ref<dl::GameObject> dailyBonus;          // daily bonus panel, shown after the welcome
  dl::Ref<dl::GameObject> settings_Dialoug;
  std::vector<dl::Ref<dl::GameObject>> raceMode;      // level cards of mode 0
  std::vector<dl::Ref<dl::GameObject>> diruZareMode;  // level cards of mode 1
  bool inLevelSelection = false;  // from Play until the player backs out to the main menu
  dl::Ref<dl::Slider> volumeSilder_ref;
  dl::Ref<dl::Slider> musicSilder_ref;
  bool notInStore = true;  // Escape may back out of the level lists only while true
  std::string currentPrivacyLink;
  dl::Ref<dl::GameObject> vehicleSelection_Canvas;
  dl::Ref<dl::GameObject> vehicleSelection_Showroom;
  dl::Ref<dl::GameObject> StoreScreen;
  dl::Ref<dl::Text> storeCoinBar, vehicleSelectionCoinBar, GorilaSelectionCoinBar;
  dl::Ref<dl::Text> mainMenuCoinBar;  // kept in step too, so the main menu shows the balance
  dl::Ref<VehicleSelection_Handler> vsh;
  dl::Ref<dl::GameObject> bonusDialogue;
  dl::Ref<dl::Button> bonusClaimButton;  // the claim control; it pays once
  bool xpRewarded = false;               // the pending video grants coins (true) or a level
  dl::Ref<dl::GameObject> exitDialog;

  // --- bound to the scene's controls
  void playButton();
  void BiggnerLevels();
  void AmateurLevels();
  void ProLevels();
  void backFromModeSelection();
  void backButton();
  void PlayLevel(int levelNumber);
  void showRewardedAd();
  void showRewardedAd_Coins();
  void rewardedAdCompleted();
  void WelcomeBonusAnimation();
  void settingsDialoug(bool show);
  void storeStatus(bool show);
  void ExitYesPressed();
  void exitNoPressed();  // closes the exit dialog
  void PrivacyButton();
  void privacyButton_Click();
  void MoreGames();
  void rateUSButton();
  void moreAppsButton();

  // --- for the selection screens
  void updateAllCoins();
  void backFromVehicleSelection();
  void level_selection_initaliztion();
  void levelCheck();

  // Shows the unlock-next-level control exactly when a level list of mode 0 or 1 is up and
  // that mode still has a closed card.
  void refreshUnlockLevelsButton();

 protected:
  void awake() override;
  void start() override;
  void frameStep() override;

 private:
  dl::Routine loadingOverlay();
  dl::Routine welcomeBonus();
  dl::Routine interstitialAfterASecond();
  void ShowInterstititalCR();
  std::vector<dl::Ref<dl::GameObject>>* cardsOf(int mode);
  dl::GameObject* listOf(int mode);
  void hideLevelLists();

  bool welcomeClaimed_ = false;  // the claim pays once, however often it is pressed
};

// Plays the click sound when the sound manager exists.
void menuClick();

}  // namespace game
