/*
 * Switches the menu's panels on and off and remembers where the player is through
 * GameConstant::selectedMode and inLevelSelection. Play leads to the mode selection, a mode to its
 * level list, and an open card to the bike screen, which vsh fills in. The locks and the unlock
 * button are both worked out from GameConstant's level status, so a change of status is followed
 * by level_selection_initaliztion and a change of list by refreshUnlockLevelsButton. Delays run as
 * routines, and a finished video comes back through rewardedAdCompleted, where xpRewarded tells
 * which reward to pay.
 */
#include "game/frontend/menus_script_handler.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/device.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/ads/service_config.h"
#include "game/analytics/custom_analytics.h"
#include "game/audio/sound_manager_script.h"
#include "game/economy/coin_sum.h"
#include "game/economy/my_store_handler.h"
#include "game/frontend/vehicle_selection_handler.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"
#include "game/ui/star_fx_controller.h"

namespace game {
namespace {

// A reference with no object behind it is skipped, so a scene may leave panels out.
void show(const dl::Ref<dl::GameObject>& o, bool active) {
  if (dl::GameObject* g = o.get()) g->setActive(active);
}

// Asks for the state in the hierarchy, so a panel under a hidden parent counts as closed even when
// its own flag is on.
bool shown(const dl::Ref<dl::GameObject>& o) {
  return o && o->activeInHierarchy();
}

}  // namespace

void menuClick() {
  if (SoundManager_Script* s = SoundManager_Script::_instance.get()) s->buttonClickSound();
}

void Menus_Script_Handler::awake() {
  // loadingOverlay waits in game time, so a time scale left at zero would keep the overlay up.
  time().setTimeScale(1.0f);
  msh = this;
}

void Menus_Script_Handler::start() {
  // The menu expects the run-long sound manager and wallet; a scene without them still opens.
  if (SoundManager_Script* s = SoundManager_Script::_instance.get()) {
    s->playMusic_Sound(s->mmSound, 1.0f);
    if (dl::AudioSource* music = s->musicChannel()) music->loop = true;
    s->setListenerEnabled(true);  // the ride switched it off while its camera listened
    s->volumeSilder = volumeSilder_ref;
    s->musicSilder = musicSilder_ref;
    dl::Prefs& p = prefs();
    s->set_AudioListinerVolume(p.getFloat(keys::kSavedVolume.str(), keys::kSavedVolume.fallback));
    // The saved music volume holds: the menu music plays at the level the slider shows.
    s->set_AudioListinerMusic(
        p.getFloat(keys::kSavedMusicVolume.str(), keys::kSavedMusicVolume.fallback));
  }
  startRoutine(loadingOverlay());
  // While the flag is 0 the welcome gift is unclaimed. Only welcomeBonus stores 1 here, so a
  // player who leaves before claiming is offered the gift again at the next start.
  if (prefs().getInt(keys::kNewDownload.str(), keys::kNewDownload.fallback) == 0) {
    show(main_menu_screen, false);
    show(bonusDialogue, true);
  }
  updateAllCoins();
}

dl::Routine Menus_Script_Handler::loadingOverlay() {
  show(loadingScreenObject, true);
  co_await dl::WaitGame{2.0f};
  show(loadingScreenObject, false);
  dl::log("Banner Call Sent Now Show Ad = Banner");
}

void Menus_Script_Handler::frameStep() {
  // Coins also arrive from outside the menu's own operations (the daily bonus, a video's
  // reward): every coin text follows the balance.
  updateAllCoins();
  if (!input().keyDown(dl::Key::Escape)) return;
  // A dialog over the screen goes first: Escape closes it, as its close control would.
  if (shown(exitDialog)) {
    exitNoPressed();
    return;
  }
  if (shown(settings_Dialoug)) {
    settingsDialoug(false);
    return;
  }
  // Outside level selection Escape asks whether to quit; from the mode selection or a level list
  // it goes straight to the main menu, not one step back.
  if (!inLevelSelection) {
    if (shown(bonusDialogue) || shown(dailyBonus)) return;  // answered by their own controls
    show(exitDialog, true);
    dl::log("Interstitial Call Sent Now Show Ad = AppExit Interstitial");
  } else if (notInStore) {
    backButton();
  }
}

void Menus_Script_Handler::ShowInterstititalCR() {
  startRoutine(interstitialAfterASecond());
}

// Real time keeps the delay the same whatever the time scale. The caller has switched its panels
// long before it ends, so the ad comes over the new screen.
dl::Routine Menus_Script_Handler::interstitialAfterASecond() {
  co_await dl::WaitReal{1.0f};
  DezovAvuZaziruz::ShowInterstitialAd();
}

// backFromVehicleSelection calls this too, so that return also plays the click, asks for the
// interstitial and logs the play event.
void Menus_Script_Handler::playButton() {
  menuClick();
  ShowInterstititalCR();
  CustomAnalytics::logDesignEvent("Play_Button_Clicked");
  inLevelSelection = true;
  level_selection_initaliztion();
  show(main_menu_screen, false);
  show(mode_selection, true);
}

void Menus_Script_Handler::BiggnerLevels() {
  menuClick();
  show(level_selection_Bigner, true);
  show(mode_selection, false);
  GameConstant::selectedMode = 0;
  CustomAnalytics::logDesignEvent("User_Selected_Racing_Mode");
  // Has to come last: it reads both the selected mode and whether that mode's list is up.
  refreshUnlockLevelsButton();
}

void Menus_Script_Handler::AmateurLevels() {
  menuClick();
  show(level_selection_Amteur, true);
  show(mode_selection, false);
  GameConstant::selectedMode = 1;
  CustomAnalytics::logDesignEvent("User_Selected_DiruZare_Mode");
  refreshUnlockLevelsButton();
}

void Menus_Script_Handler::ProLevels() {
  dl::log("ProLevels");
  show(level_selection_Pro, true);
  show(mode_selection, false);
  GameConstant::selectedMode = 2;
  inLevelSelection = true;
  // cardsOf gives no cards for mode 2, so this hides the unlock button.
  refreshUnlockLevelsButton();
}

void Menus_Script_Handler::backFromModeSelection() {
  menuClick();
  show(main_menu_screen, true);
  show(mode_selection, false);
  inLevelSelection = false;
}

void Menus_Script_Handler::hideLevelLists() {
  show(level_selection_Bigner, false);
  show(level_selection_Amteur, false);
  show(level_selection_Pro, false);
  refreshUnlockLevelsButton();
}

void Menus_Script_Handler::backButton() {
  menuClick();
  show(main_menu_screen, true);
  hideLevelLists();
  // Escape also lands here from the mode selection: leave no panel of it over the main menu.
  show(mode_selection, false);
  inLevelSelection = false;
}

// Level numbers count from 1 and status indices from 0: level 3 asks for status 2, and the test
// for at least 1 keeps the index from going negative. A refused level returns before the ad, the
// click and the stored selection.
void Menus_Script_Handler::PlayLevel(int levelNumber) {
  const int mode = GameConstant::selectedMode;
  // A closed card starts nothing, whatever reached it (a tap through its lock, a script).
  // The player's own levels are always open.
  const bool open = GameConstant::isPlayerLevel(levelNumber) ||
                    (levelNumber >= 1 && GameConstant::GetLevelStatus(mode, levelNumber - 1));
  if (!open) {
    dl::log("menu: level " + std::to_string(levelNumber) + " of mode " + std::to_string(mode) +
            " is closed");
    return;
  }
  ShowInterstititalCR();
  menuClick();
  prefs().setInt(keys::kSelectedLevel.str(), levelNumber);
  dl::log(std::to_string(levelNumber));
  hideLevelLists();
  show(vehicleSelection_Canvas, true);
  show(vehicleSelection_Showroom, true);
  if (VehicleSelection_Handler* v = vsh.get()) v->initializeData();
}

void Menus_Script_Handler::showRewardedAd() {
  // Set before the ad is requested, because rewardedAdCompleted reads it when the video ends.
  xpRewarded = false;
  dl::Ref<Menus_Script_Handler> self(*this);
  // The callback holds a Ref instead of the bare pointer: the menu may be gone when the video
  // ends, and the test then skips the call.
  DezovAvuZaziruz::ShowRewardedAd([self] {
    if (self) self->rewardedAdCompleted();
  });
}

void Menus_Script_Handler::showRewardedAd_Coins() {
  xpRewarded = true;
  dl::Ref<Menus_Script_Handler> self(*this);
  DezovAvuZaziruz::ShowRewardedAd([self] {
    if (self) self->rewardedAdCompleted();
  });
}

// Null means the mode has no card array, so a caller that takes an arbitrary mode must test the
// result.
std::vector<dl::Ref<dl::GameObject>>* Menus_Script_Handler::cardsOf(int mode) {
  if (mode == 0) return &raceMode;
  if (mode == 1) return &diruZareMode;
  return nullptr;
}

dl::GameObject* Menus_Script_Handler::listOf(int mode) {
  const dl::Ref<dl::GameObject>& list = mode == 0   ? level_selection_Bigner
                                        : mode == 1 ? level_selection_Amteur
                                                    : level_selection_Pro;
  return list.get();
}

void Menus_Script_Handler::rewardedAdCompleted() {
  dl::log("levels unlocked out side");
  if (xpRewarded) {
    if (MyStoreHandler* w = MyStoreHandler::myStoreInstance.get())
      w->setTotalCoins(coinSum(w->getTotalCoins(), w->videoReward));
    if (msh) msh->updateAllCoins();
    dl::log("levels unlocked inside");
    return;
  }
  const int mode = GameConstant::selectedMode;
  if (auto* cards = cardsOf(mode)) {
    // Opens just the first closed card: with cards 0 and 1 open and 2 and 3 closed, status 2 is
    // set, which opens level 3, and the loop ends. When no card is closed nothing changes.
    for (size_t k = 0; k < cards->size(); ++k) {
      if (GameConstant::GetLevelStatus(mode, static_cast<int>(k))) continue;
      GameConstant::SetLevelStatus(mode, static_cast<int>(k));
      break;
    }
  }
  dl::log("levels unlocked");
  level_selection_initaliztion();
}

void Menus_Script_Handler::refreshUnlockLevelsButton() {
  dl::GameObject* button = unlockLevelsButton.get();
  if (!button) return;
  const int mode = GameConstant::selectedMode;
  bool needed = false;
  dl::GameObject* list = listOf(mode);
  // Requiring the list to be up is what makes the button vanish when hideLevelLists runs. The scan
  // ends at the first closed card.
  if (auto* cards = cardsOf(mode); cards && list && list->activeInHierarchy())
    for (size_t k = 0; k < cards->size() && !needed; ++k)
      needed = !GameConstant::GetLevelStatus(mode, static_cast<int>(k));
  button->setActive(needed);
}

void Menus_Script_Handler::WelcomeBonusAnimation() {
  if (welcomeClaimed_) return;
  // Set before the routine starts, so a second press during its three-second wait is ignored.
  welcomeClaimed_ = true;
  // The control stays where it is for the wait, saying that the claim went through.
  if (dl::Button* b = bonusClaimButton.get())
    if (dl::Transform* label = b->transform().find("Label"))
      if (auto* text = label->gameObject().getComponent<dl::Text>()) text->text = "ENJOY!";
  startRoutine(welcomeBonus());
}

dl::Routine Menus_Script_Handler::welcomeBonus() {
  // The gift's flag and its coins are stored together: a kill between them must not leave the
  // gift taken without its coins.
  dl::Prefs& prefs = this->prefs();
  prefs.transaction([&] {
    prefs.setInt(keys::kNewDownload.str(), 1);
    if (MyStoreHandler* w = MyStoreHandler::myStoreInstance.get()) w->AddCoins(1000);
  });
  updateAllCoins();
  if (starFxController* stars = starFxController::myStarFxController.get()) stars->Reset();
  // The coins are already stored, so leaving during this wait loses nothing. The dialog stays up
  // meanwhile, and then gives way to the main menu with the daily bonus.
  co_await dl::WaitReal{3.0f};
  show(main_menu_screen, true);
  show(bonusDialogue, false);
  show(dailyBonus, true);
}

void Menus_Script_Handler::settingsDialoug(bool showIt) {
  menuClick();
  show(settings_Dialoug, showIt);
}

void Menus_Script_Handler::storeStatus(bool showIt) {
  show(StoreScreen, showIt);
  if (showIt) updateAllCoins();
}

void Menus_Script_Handler::updateAllCoins() {
  const MyStoreHandler* w = MyStoreHandler::myStoreInstance.get();
  // The wallet's balance counts while a wallet exists; without one the stored balance is shown.
  std::string coins = std::to_string(
      w ? w->getTotalCoins() : prefs().getInt(keys::kTotalCoins.str(), keys::kTotalCoins.fallback));
  for (dl::Text* t : {storeCoinBar.get(), vehicleSelectionCoinBar.get(),
                      GorilaSelectionCoinBar.get(), mainMenuCoinBar.get()})
    if (t) t->text = coins;
}

void Menus_Script_Handler::backFromVehicleSelection() {
  // Reopens the mode selection, not the level list the player came from, and refreshes the locks
  // on the way.
  playButton();
  notInStore = true;
  show(vehicleSelection_Canvas, false);
  show(vehicleSelection_Showroom, false);
}

void Menus_Script_Handler::level_selection_initaliztion() {
  time().setTimeScale(1.0f);
  levelCheck();
}

void Menus_Script_Handler::levelCheck() {
  for (int mode = 0; mode < 2; ++mode) {
    // The loop covers modes 0 and 1 only, for which cardsOf returns an array, so the result needs
    // no null test.
    auto& cards = *cardsOf(mode);
    for (size_t k = 0; k < cards.size(); ++k) {
      dl::GameObject* card = cards[k].get();
      // The lock is found by the child name "Lock", not by its position. A missing card or lock is
      // passed over while k still advances, so the later cards keep matching their status index.
      dl::Transform* lock = card ? card->transform().find("Lock") : nullptr;
      if (!lock) continue;
      bool open = GameConstant::GetLevelStatus(mode, static_cast<int>(k));
      lock->gameObject().setActive(!open);
    }
  }
  refreshUnlockLevelsButton();
}

void Menus_Script_Handler::ExitYesPressed() {
  show(exitDialog, false);
  device().quit();
}

void Menus_Script_Handler::exitNoPressed() {
  menuClick();
  show(exitDialog, false);
}

void Menus_Script_Handler::PrivacyButton() {
  menuClick();
  device().openUrl(ServiceConfig::current().links.privacyPolicy);
}

// Opens the link held in this component's own field, whereas PrivacyButton takes the one from the
// service configuration.
void Menus_Script_Handler::privacyButton_Click() {
  menuClick();
  device().openUrl(currentPrivacyLink);
}

void Menus_Script_Handler::MoreGames() {
  menuClick();
  device().openUrl(ServiceConfig::current().links.developerPage);
}

void Menus_Script_Handler::rateUSButton() {
  menuClick();
}

void Menus_Script_Handler::moreAppsButton() {
  menuClick();
}

}  // namespace game
