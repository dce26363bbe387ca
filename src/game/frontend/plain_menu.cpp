/*
 * Runs a single-screen menu where the player picks a mode, then a level card, and the ride scene
 * loads. buildPlainMenu() creates the widgets and stores references to them in a PlainMenu
 * component, whose start() then fills in the texts and colours. The selected mode lives in
 * GameConstant::selectedMode and the level in stored preferences, which are set before the scene
 * changes. refreshCards() redraws everything that depends on the mode, so it has to follow any
 * change of mode.
 */
#include "game/frontend/plain_menu.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/audio/sound_manager_script.h"
#include "game/economy/my_store_handler.h"
#include "game/frontend/daily_bonus_panel.h"
#include "game/frontend/ui_kit.h"
#include "game/scenes/game_scenes.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace game {
namespace {

// Indexed by mode number, so selectedMode must stay within 0 to 2 wherever these names are read.
const char* const kModeNames[] = {"RACING", "MEGA RAMP", "PRO"};

void click() {
  if (SoundManager_Script* s = SoundManager_Script::_instance.get()) s->buttonClickSound();
}

}  // namespace

// The refresh at the end replaces the placeholder texts given at build time and shows the mode
// already held in GameConstant.
void PlainMenu::start() {
  if (SoundManager_Script* s = SoundManager_Script::_instance.get()) {
    s->playMusic_Sound(s->mmSound, 0.3f);
    s->setListenerEnabled(true);
    if (dl::AudioSource* music = s->musicChannel()) music->loop = true;
  }
  engine().time().setTimeScale(1.0f);
  refreshCards();
}

// The balance is read anew each frame, so coins granted elsewhere, such as by the daily bonus
// dialog, appear without a notification.
void PlainMenu::frameStep() {
  if (dl::Text* t = coinsText.get()) {
    int coins = MyStoreHandler::myStoreInstance
                    ? MyStoreHandler::myStoreInstance->getTotalCoins()
                    : engine().prefs().getInt(keys::kTotalCoins.str(), 0);
    t->text = std::to_string(coins);
  }
  if (engine().input().keyDown(dl::Key::Escape)) Quit();
}

void PlainMenu::SelectMode(int mode) {
  click();
  GameConstant::selectedMode = mode;
  refreshCards();
}

// Highlights the selected mode's button, then sets each card's visibility, clickability and label
// from the level status.
void PlainMenu::refreshCards() {
  int mode = GameConstant::selectedMode;
  if (dl::Text* t = modeText.get()) t->text = kModeNames[mode];
  for (size_t m = 0; m < modeButtons.size(); ++m)
    if (dl::Image* img = modeButtons[m].get())
      img->color = static_cast<int>(m) == mode ? ui::Palette::accent : ui::Palette::neutral;
  // Pro mode has one level; the other modes a row of cards.
  int count = mode == 2 ? 1 : kCards;
  // cards and cardLabels are parallel: index i must mean the same card in both. Cards at or beyond
  // the count are hidden, so mode 2 leaves only card 0.
  for (size_t i = 0; i < cards.size(); ++i) {
    dl::Button* b = cards[i].get();
    if (!b) continue;
    bool shown = static_cast<int>(i) < count;
    b->gameObject().setActive(shown);
    bool open = GameConstant::GetLevelStatus(mode, static_cast<int>(i));
    b->interactable = open;
    if (dl::Text* label = cardLabels[i].get())
      label->text = open ? "LEVEL " + std::to_string(i + 1) : "LOCKED";
  }
}

// The card index starts at 0 and the stored level at 1: card 2 checks status index 2 and saves
// level 3. A closed card clicks but goes no further.
void PlainMenu::PlayCard(int card) {
  click();
  if (!GameConstant::GetLevelStatus(GameConstant::selectedMode, card)) return;
  engine().prefs().setInt(keys::kSelectedLevel.str(), card + 1);
  dl::log("menu: riding mode " + std::to_string(GameConstant::selectedMode) + " level " +
          std::to_string(card + 1));
  // Comes last, once the level has been stored, so the choice is in place before the ride scene is
  // requested.
  engine().loadScene(kRideScene);
}

void PlainMenu::Quit() {
  engine().device().quit();
}

// The component is created before the controls, because their callbacks capture a reference to it.
// Each callback tests that reference and does nothing once the menu is gone.
void buildPlainMenu(dl::Engine& engine) {
  using ui::Anchor;
  using ui::Palette;
  ui::Kit kit(engine);
  dl::GameObject& canvas = kit.canvas("MenuCanvas", 0);
  kit.panel(canvas, "Backdrop", Anchor::Stretch, {0, 0}, {0, 0}, {0.1f, 0.12f, 0.16f, 1});
  kit.panel(canvas, "Band", Anchor::Top, {0, -80}, {1920, 260}, {0.95f, 0.45f, 0.05f, 1});
  kit.label(canvas, "Title", "DIRTLINE", Anchor::Top, {0, -110}, {1400, 200}, 170,
            {0.1f, 0.08f, 0.06f, 1}, true);
  dl::GameObject& menuObject = kit.rect(canvas, "Menu", Anchor::Stretch, {0, 0}, {0, 0});
  auto& menu = menuObject.addComponent<PlainMenu>();
  dl::Ref<PlainMenu> ref(menu);

  dl::GameObject& wallet = kit.panel(canvas, "Wallet", Anchor::TopRight, {-40, -20}, {360, 90});
  kit.label(wallet, "Caption", "COINS", Anchor::Left, {20, 0}, {140, 60}, 34, Palette::gold, true,
            dl::TextAlign::Left);
  menu.coinsText = kit.label(wallet, "Coins", "0", Anchor::Right, {-20, 0}, {200, 70}, 48,
                             Palette::text, true, dl::TextAlign::Right);

  menu.modeText =
      kit.label(canvas, "Mode", "", Anchor::Center, {0, 20}, {800, 90}, 64, Palette::accent, true);
  // Buttons sit at x = -420, 0 and 420; being 380 wide, they leave gaps of 40. They are added in
  // mode order, which refreshCards() relies on to match index to mode.
  for (int m = 0; m < 3; ++m) {
    dl::GameObject& button =
        kit.button(canvas, std::string("Mode") + std::to_string(m), kModeNames[m], Anchor::Center,
                   {(m - 1) * 420.0f, 140}, {380, 100}, Palette::neutral, [ref, m] {
                     if (ref) ref->SelectMode(m);
                   });
    menu.modeButtons.push_back(button.getComponent<dl::Image>());
  }
  // Spacing is 330 around card 2: card 0 lands at -660 and card 2 at 0, with gaps of 30 between
  // cards 300 wide.
  for (int i = 0; i < PlainMenu::kCards; ++i) {
    dl::GameObject& card =
        kit.button(canvas, "Card" + std::to_string(i), "LEVEL 10", Anchor::Center,
                   {(i - 2) * 330.0f, -170}, {300, 220}, Palette::go, [ref, i] {
                     if (ref) ref->PlayCard(i);
                   });
    menu.cards.push_back(card.getComponent<dl::Button>());
    // Relies on the kit naming a button's text child "Label"; the result of find() is used
    // directly, so renaming that child would break the build of this menu.
    menu.cardLabels.push_back(
        card.transform().find("Label")->gameObject().getComponent<dl::Text>());
  }
  kit.button(canvas, "Quit", "QUIT", Anchor::BottomLeft, {40, 40}, {220, 90}, Palette::stop, [ref] {
    if (ref) ref->Quit();
  });
  kit.label(canvas, "Help",
            "Arrows or WASD ride - Space handbrake - Shift boost - C view - Esc quit",
            Anchor::Bottom, {0, 50}, {1600, 60}, 34, {1, 1, 1, 0.6f});
  buildDailyBonusDialog(kit, canvas, menuObject, click);
}

}  // namespace game
