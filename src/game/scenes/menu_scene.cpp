/*
 * Builds the menu scene: the main menu with its live stage, the level and bike screens, the
 * dialogs and the loading overlay, all under one canvas. The build functions share one Build value
 * and hand the screens, sliders and texts they make to the Menus_Script_Handler, which the buttons
 * then call. Some parts find each other by object name or are joined only at the end of
 * buildMenuScene, so the build order and the names both matter. Small components keep the stage,
 * the setting captions and the music's mute in step with the current state.
 */
#include "game/scenes/menu_scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/scenes/ghost_rider.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/text_shaping.h"
#include "engine/ui/widgets.h"
#include "game/ads/service_config.h"
#include "game/audio/sound_manager_script.h"
#include "game/frontend/bonus_pictures.h"
#include "game/frontend/daily_bonus_panel.h"
#include "game/frontend/menu_pictures.h"
#include "game/frontend/rate_dialog.h"
#include "game/frontend/screen_dressing.h"
#include "game/scenes/managers.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/showroom.h"
#include "game/state/stored_keys.h"
#include "game/ui/star_fx_controller.h"

namespace game {
namespace menu {

using ui::Anchor;
using ui::Palette;

// Gives a panel a gradient from top to bottom. The colour the panel was made with is replaced by
// Palette::text, the one used for pictures throughout this menu, so the shades come from the
// sprite alone. The panel must already have an image.
void shade(dl::GameObject& panel, const dl::Color& top, const dl::Color& bottom) {
  panel.getComponent<dl::Image>()->color = Palette::text;
  panel.getComponent<dl::Image>()->sprite = shadedPicture(top, bottom);
}

// Dresses a whole screen: shaded background, header band with an accent edge, and title. It has to
// be called before the screen's other content is added, as later children are drawn over earlier
// ones. The title is lowered by kBannerRoom to clear the banner.
void backdrop(Build& b, dl::GameObject& panel, const std::string& title) {
  shade(b.kit.panel(panel, "Backdrop", Anchor::Stretch, {0, 0}, {0, 0}, kBackdrop),
        {0.14f, 0.15f, 0.2f, 1}, {0.04f, 0.045f, 0.06f, 1});
  b.kit.panel(panel, "Band", Anchor::Top, {0, 0}, {4000, kHeaderHeight}, kBar);
  b.kit.panel(panel, "BandEdge", Anchor::Top, {0, -kHeaderHeight}, {4000, 6}, Palette::accent)
      .getComponent<dl::Image>()
      ->raycastTarget = false;
  b.kit.heading(panel, "Title", title, Anchor::Top, {0, -20 - kBannerRoom}, {1100, 110}, 108);
}

// Builds a dialog as a dimmed cover over the whole parent with a centred box in it. The cover
// carries the given name, but the box is what is returned, for the caller to fill. To open or
// close the dialog, switch the box's parent: hiding only the box would leave the dimmed cover over
// the screen.
dl::GameObject& modal(Build& b, dl::GameObject& parent, const std::string& name, dl::Vec2 size,
                      const std::string& title) {
  dl::GameObject& cover = b.kit.panel(parent, name, Anchor::Stretch, {0, 0}, {0, 0}, Palette::dim);
  dl::GameObject& box = b.kit.panel(cover, "Panel", Anchor::Center, {0, 0}, size, kCard);
  shade(box, {0.2f, 0.22f, 0.27f, 1}, {0.1f, 0.11f, 0.14f, 1});
  b.kit.panel(box, "Band", Anchor::Top, {0, 0}, {size.x, 110}, Palette::accent);
  b.kit.heading(box, "Title", title, Anchor::Top, {0, -12}, {size.x - 60, 86}, 84,
                {0.1f, 0.08f, 0.06f, 1});
  fadeIn(cover, Palette::dim.a);
  popIn(box);
  // Each dialog starts closed, so its content is built while hidden.
  cover.setActive(false);
  return box;
}

// Returns the figure's text so that the caller can hand it to whatever writes the balance; it
// reads 0 until then. The figure takes 270 units, 22 in from the right of a 380 unit bar, so it
// starts at 88, just clear of the coin, which ends at 76.
dl::Text& coinBar(Build& b, dl::GameObject& parent, const std::string& name) {
  dl::GameObject& bar =
      b.kit.panel(parent, name, Anchor::TopRight, {-30, -30 - kBannerRoom}, {380, 90}, kBar);
  dl::GameObject& coin = b.kit.panel(bar, "Coin", Anchor::Left, {18, 0}, {58, 58}, Palette::text);
  coin.getComponent<dl::Image>()->sprite = coinPicture();
  return b.kit.heading(bar, "Coins", "0", Anchor::Right, {-22, 0}, {270, 72}, 72, Palette::gold,
                       dl::TextAlign::Right);
}

// Builds a captioned slider around a position, which is the centre of its track; the caption and
// icon sit 70 units above it. The caller attaches onValueChanged.
dl::Slider& slider(Build& b, dl::GameObject& parent, const std::string& name,
                   const std::string& caption, dl::Vec2 position) {
  // The caption clears the handle, which stands 18 units out of the track.
  dl::Text& label = b.kit.label(parent, name + "Caption", caption, Anchor::Center,
                                position + dl::Vec2{0, 70}, {700, 50}, 40, Palette::text, true);
  // A loudspeaker before the caption.
  const float captionWidth = dl::measureText(label.text, label.fontSize, true).x;
  // The icon's centre lies 34 units beyond the caption's left end. Half of its own 44 units takes
  // up 22 of them, which leaves a gap of 12 whatever the caption's length.
  dl::GameObject& icon =
      b.kit.panel(parent, name + "Icon", Anchor::Center,
                  position + dl::Vec2{-0.5f * captionWidth - 34, 70}, {44, 44}, Palette::gold);
  icon.getComponent<dl::Image>()->sprite = iconPicture(Icon::Sound);
  icon.getComponent<dl::Image>()->raycastTarget = false;
  dl::GameObject& track =
      b.kit.panel(parent, name, Anchor::Center, position, {700, 44}, Palette::neutral);
  auto& s = track.addComponent<dl::Slider>();
  dl::GameObject& fill = b.kit.panel(track, "Fill", Anchor::Left, {0, 0}, {0, 44}, Palette::accent);
  auto& fillRect = *fill.getComponent<dl::RectTransform>();
  // With sizeDelta at zero the fill's extent is its anchors alone: the track's full height, from
  // its left edge to anchorMax.x. A size left over from the panel call would be added on top of
  // that.
  fillRect.anchorMin = {0, 0};
  fillRect.anchorMax = {0.5f, 1};
  fillRect.pivot = {0, 0.5f};
  fillRect.sizeDelta = {0, 0};
  // Neither the fill nor the handle takes the pointer, so a press on them reaches the track, which
  // holds the slider.
  fill.getComponent<dl::Image>()->raycastTarget = false;
  dl::GameObject& handle =
      b.kit.panel(track, "Handle", Anchor::Center, {0, 0}, {40, 80}, Palette::text);
  handle.getComponent<dl::Image>()->raycastTarget = false;
  s.fillRect = fillRect;
  s.handleRect = *handle.getComponent<dl::RectTransform>();
  s.handleRect->anchorMin = {0.5f, 0.5f};
  s.handleRect->anchorMax = {0.5f, 0.5f};
  // Starts full without running a callback, so building a slider changes no volume.
  s.setValueWithoutNotify(1.0f);
  return s;
}

// Moves a button's label into the space beside an icon and shrinks its font if the text is too
// wide. The button must have a child named Label with a text and a rect. For a 400 unit button and
// an inset of 72, the room is (400 - 72) * 0.9 = 295.2 units, which keeps a margin at the ends.
void insetLabel(dl::GameObject& button, float width, float inset) {
  dl::GameObject& label = button.transform().find("Label")->gameObject();
  const float room = (width - inset) * 0.9f;
  auto* rect = label.getComponent<dl::RectTransform>();
  // The label stretches with its button, so a negative size narrows it by the inset. The shift by
  // half the inset then puts the whole loss on the left: 72 units narrower and 36 to the right
  // leaves the right edge where it was.
  rect->sizeDelta.x = -inset;
  rect->anchoredPosition.x = inset * 0.5f;
  auto* caption = label.getComponent<dl::Text>();
  const float drawn = dl::measureText(caption->text, caption->fontSize, true, true).x;
  // Text width grows with font size, so one scaling is enough: 328 units of text in a room of
  // 295.2 gets 0.9 of its size. Text that already fits is not enlarged.
  if (drawn > room) caption->fontSize *= room / drawn;
}

// Sizes the icon from the button's height and makes room for it. A button 96 high gets a 48 unit
// icon starting about 21 units in and ending at 69, and the label begins at 28.8 + 48 = 76.8. The
// size must be the button's own, as it is not read back from the button. The label is measured
// once, with the text it has now.
void withIcon(Build& b, dl::GameObject& button, dl::Vec2 size, const dl::TexturePtr& icon) {
  const float side = size.y * 0.5f;
  dl::GameObject& picture =
      b.kit.panel(button, "Icon", Anchor::Left, {size.y * 0.22f, 0}, {side, side}, Palette::text);
  picture.getComponent<dl::Image>()->sprite = icon;
  picture.getComponent<dl::Image>()->raycastTarget = false;
  insetLabel(button, size.x, size.y * 0.3f + side);
}

// A button with an icon before its label.
dl::GameObject& iconButton(Build& b, dl::GameObject& parent, const std::string& name,
                           const std::string& text, const dl::TexturePtr& icon, dl::Vec2 position,
                           dl::Vec2 size, dl::Color color, std::function<void()> onClick) {
  dl::GameObject& button =
      b.kit.button(parent, name, text, Anchor::Center, position, size, color, std::move(onClick));
  withIcon(b, button, size, icon);
  return button;
}

// What the main menu keeps in step with itself: the live stage behind it shows while the menu
// does, and the logo and tagline step aside while a dialog is open over them (a dialog would
// cover the middle of the line and leave its ends showing).
class MainMenuStage : public dl::Component {
 public:
  // The title is set by buildMainMenu. The stage and the dialogs are made after the main menu, so
  // buildMenuScene fills them in at its end; until then the methods find them empty and leave them
  // alone.
  dl::Ref<dl::GameObject> stage, title;
  std::vector<dl::Ref<dl::GameObject>> dialogs;

 protected:
  void onEnable() override {
    if (dl::GameObject* s = stage.get()) s->setActive(true);
  }
  void onDisable() override {
    if (dl::GameObject* s = stage.get()) s->setActive(false);
  }
  void lateFrameStep() override {
    bool covered = false;
    for (const auto& d : dialogs)
      covered = covered || (d && d->activeInHierarchy());
    // Equal values mean that the title is shown under a dialog or hidden with none open, so
    // setActive is called only when something has to change.
    if (dl::GameObject* t = title.get(); t && t->activeSelf() == covered) t->setActive(!covered);
  }
};

// Lays out the main menu screen and hands it and its coin bar to the menu script. It runs before
// the dialogs exist, so its buttons look those up when pressed instead of keeping them from here.
void buildMainMenu(Build& b) {
  dl::GameObject& main = b.kit.rect(b.canvas, "MainMenu", Anchor::Stretch, {0, 0}, {0, 0});
  b.msh.main_menu_screen = main;
  // The stage shows through: a dark band under the banner for the header's controls and a shade
  // rising from the foot behind the bottom row.
  b.kit.panel(main, "Header", Anchor::Top, {0, 0}, {4000, kHeaderHeight}, kBar);
  b.kit.panel(main, "HeaderEdge", Anchor::Top, {0, -kHeaderHeight}, {4000, 6}, Palette::accent)
      .getComponent<dl::Image>()
      ->raycastTarget = false;
  dl::GameObject& shade =
      b.kit.panel(main, "Shade", Anchor::Bottom, {0, 0}, {4000, 420}, Palette::text);
  // Clear at the top and three quarters black at the foot, so the shade has no visible upper edge
  // over the stage.
  shade.getComponent<dl::Image>()->sprite = shadedPicture({0, 0, 0, 0}, {0, 0, 0, 0.75f});
  shade.getComponent<dl::Image>()->raycastTarget = false;
  b.msh.mainMenuCoinBar = coinBar(b, main, "CoinBar");
  // The column on the left: logo, tagline, PLAY, then SETTINGS and STORE.
  constexpr float kColumn = -380;
  // Logo and tagline share this parent so that MainMenuStage can hide both with one switch.
  dl::GameObject& title = b.kit.rect(main, "Title", Anchor::Center, {kColumn, 110}, {660, 300});
  dl::GameObject& logo = b.kit.panel(title, "Logo", Anchor::Top, {0, 0}, {640, 240}, Palette::text);
  logo.getComponent<dl::Image>()->sprite = logoPicture();
  logo.getComponent<dl::Image>()->raycastTarget = false;
  b.kit.heading(title, "Tagline", "STUNTS  \u00b7  RACES  \u00b7  MEGA RAMPS", Anchor::Bottom,
                {0, 0}, {640, 60}, 54, {1, 1, 1, 0.85f});
  if (!b.progressNote.empty())  // above the bottom row, where every screen size shows it
    b.kit.label(main, "ProgressNote", b.progressNote, Anchor::Bottom, {0, 170}, {1500, 56}, 38,
                Palette::stop, true);
  dl::GameObject& play =
      b.kit.button(main, "Play", "PLAY", Anchor::Center, {kColumn, -125}, {520, 140}, Palette::go,
                   b.call(&Menus_Script_Handler::playButton));
  glow(play, 0.25f);
  dl::Ref<Menus_Script_Handler> r = b.ref;
  // SETTINGS and STORE are 256 wide with centres 132 either side of the column's, which leaves 8
  // units between them and makes the pair 520 wide, the same as PLAY above. Change these numbers
  // together.
  iconButton(b, main, "Settings", "SETTINGS", iconPicture(Icon::Settings), {kColumn - 132, -265},
             {256, 96}, Palette::neutral, [r] {
               if (r) r->settingsDialoug(true);
             });
  iconButton(b, main, "Store", "STORE", coinPicture(), {kColumn + 132, -265}, {256, 96},
             Palette::neutral, [r] {
               menuClick();
               if (r) r->storeStatus(true);
             });
  // The rate dialog is the button's own screen (built with the dialogs, found when pressed).
  dl::Ref<dl::GameObject> canvas(b.canvas);
  b.kit.button(main, "RateUs", "RATE US", Anchor::Bottom, {-380, 50}, {340, 90}, kCard,
               [r, canvas] {
                 if (r) r->rateUSButton();
                 dl::Transform* rate = canvas ? canvas->transform().find("RateDialog") : nullptr;
                 if (rate) rate->gameObject().setActive(true);
               });
  b.kit.button(main, "MoreGames", "MORE GAMES", Anchor::Bottom, {0, 50}, {340, 90}, kCard,
               b.call(&Menus_Script_Handler::MoreGames));
  b.kit.button(main, "Privacy", "PRIVACY", Anchor::Bottom, {380, 50}, {340, 90}, kCard,
               b.call(&Menus_Script_Handler::PrivacyButton));
  // In the header's left corner, across from the coin bar: the bottom row needs the whole width
  // of a square window.
  b.kit.button(main, "Exit", "EXIT", Anchor::TopLeft, {30, -30 - kBannerRoom}, {200, 90},
               Palette::stop, [r] {
                 // Every path that opens or closes something here clicks first, through menuClick
                 // or in the script's own handler.
                 menuClick();
                 // exitDialog is still unset while this button is being built; buildDialogs sets
                 // it later, so it is read at the press.
                 if (r && r->exitDialog) r->exitDialog->setActive(true);
               });
  auto& stage = main.addComponent<MainMenuStage>();
  stage.title = title;
}

// The window's and the pads' settings: full screen (as F11 does) and when the ride shows its
// on-screen pads. Their captions follow the state, whatever changed it.
class DisplaySettings : public dl::Component {
 public:
  // Set by displaySettings once both buttons exist; a caption that is empty is skipped.
  dl::Ref<dl::Text> fullscreenCaption, padsCaption;

 protected:
  void frameStep() override {
    if (dl::Text* t = fullscreenCaption.get())
      t->text = engine().device().fullscreen() ? "FULL SCREEN: ON" : "FULL SCREEN: OFF";
    // Indexed by the stored value, 0 to 2, in the order in which the pads button steps through
    // them. A stored value outside that range shows the nearest caption.
    static const char* const kPads[] = {"PADS: AUTO", "PADS: ALWAYS", "PADS: NEVER"};
    int pads = engine().prefs().getInt(keys::kTouchPads.str(), keys::kTouchPads.fallback);
    if (dl::Text* t = padsCaption.get()) t->text = kPads[std::clamp(pads, 0, 2)];
  }
};

// Adds the full screen and pads buttons, and the component that writes their captions. A press
// changes only the device or the stored setting; the caption follows at DisplaySettings' next
// frameStep, so the texts given to the buttons here are just their first ones.
void displaySettings(Build& b, dl::GameObject& settings) {
  auto& display = settings.addComponent<DisplaySettings>();
  dl::GameObject& full = b.kit.button(settings, "FullScreen", "FULL SCREEN: OFF", Anchor::Center,
                                      {-215, -85}, {400, 90}, Palette::neutral, [] {
                                        menuClick();
                                        // The action captures nothing and asks for the engine at
                                        // the press, doing nothing if there is none.
                                        if (dl::Engine* e = dl::Engine::current())
                                          e->device().requestFullscreen(!e->device().fullscreen());
                                      });
  dl::GameObject& pads = b.kit.button(
      settings, "TouchPads", "PADS: AUTO", Anchor::Center, {215, -85}, {400, 90}, Palette::neutral,
      [] {
        menuClick();
        if (dl::Engine* e = dl::Engine::current()) {
          const std::string key = keys::kTouchPads.str();
          // Steps 0, 1, 2 and back to 0, as (2 + 1) % 3 is 0. A setting that was never stored
          // starts from the key's fallback.
          e->prefs().setInt(key, (e->prefs().getInt(key, keys::kTouchPads.fallback) + 1) % 3);
        }
      });
  withIcon(b, pads, {400, 90}, iconPicture(Icon::Gamepad));
  display.fullscreenCaption = full.getComponentInChildren<dl::Text>();
  display.padsCaption = pads.getComponentInChildren<dl::Text>();
}

// The menu's music goes quiet while the window is in the background, and comes back with it.
class MusicWhileAway : public dl::Component {
 protected:
  void frameStep() override {
    bool away = !engine().device().appFocused();
    SoundManager_Script* s = SoundManager_Script::_instance.get();
    dl::AudioSource* music = s ? s->musicChannel() : nullptr;
    // Acts only when the focus has changed since the last mute was applied. Without a sound
    // manager or music channel it returns before muted_ is updated, so the change is still pending
    // and is tried again on the next frame.
    if (!music || away == muted_) return;
    music->mute = away;
    muted_ = away;
  }
  // The sound manager outlives this scene, so a mute left on would go on into the next one. Only a
  // mute that this component set is lifted.
  void onDisable() override {
    SoundManager_Script* s = SoundManager_Script::_instance.get();
    if (dl::AudioSource* music = s ? s->musicChannel() : nullptr; music && muted_)
      music->mute = false;
    muted_ = false;
  }

 private:
  // Whether this component has muted the music, not whether the music is muted.
  bool muted_ = false;
};

// The settings' switch of the best run's ghost; the stored choice is read by each ride.
void ghostSwitch(Build& b, dl::GameObject& settings) {
  auto caption = [](bool on) { return std::string(on ? "GHOST RIDER: ON" : "GHOST RIDER: OFF"); };
  dl::Engine* e = &b.engine;
  dl::GameObject& button =
      b.kit.button(settings, "Ghost", caption(ghostSwitchedOn(e->prefs())), Anchor::Center,
                   {0, -190}, {520, 80}, Palette::neutral, nullptr);
  // The click action needs a reference to its own button, so the button is made without one and
  // the action is attached afterwards.
  dl::Ref<dl::GameObject> self = button;
  button.getComponent<dl::Button>()->onClick = [e, self, caption] {
    // Reads the stored switch at each press instead of keeping a copy. With nothing stored the
    // ghost counts as on, so the first press stores 0 and the caption turns to OFF.
    const bool on = !ghostSwitchedOn(e->prefs());
    e->prefs().setInt(kGhostSwitchKey, on ? 1 : 0);
    if (SoundManager_Script* s = SoundManager_Script::_instance.get()) s->buttonClickSound();
    if (dl::GameObject* o = self.get())
      if (dl::Transform* label = o->transform().find("Label"))
        if (auto* t = label->gameObject().getComponent<dl::Text>()) t->text = caption(on);
  };
}

// Builds the settings dialog and hands its cover and both sliders to the menu script. The rows are
// placed by hand from the box's centre, so a new row or another box height means checking their
// distances.
void settingsDialog(Build& b) {
  dl::Ref<Menus_Script_Handler> r = b.ref;
  // Settings: the two volumes, handed to the sound manager at every menu start.
  // Short enough to sit below the banner on a wide 21:9 window (935 units tall).
  dl::GameObject& settings = modal(b, b.canvas, "Settings", {900, 790}, "SETTINGS");
  b.msh.settings_Dialoug = settings.transform().parent()->gameObject();
  b.msh.volumeSilder_ref = slider(b, settings, "Volume", "VOLUME", {0, 165});
  b.msh.musicSilder_ref = slider(b, settings, "Music", "MUSIC", {0, 25});
  displaySettings(b, settings);
  ghostSwitch(b, settings);
  // The new value is not passed on, as changeVolume() takes no argument. The sound manager is
  // looked up at each change, and without one the slider still moves.
  b.msh.volumeSilder_ref->onValueChanged = [](float) {
    if (SoundManager_Script* s = SoundManager_Script::_instance.get()) s->changeVolume();
  };
  b.msh.musicSilder_ref->onValueChanged = [](float) {
    if (SoundManager_Script* s = SoundManager_Script::_instance.get()) s->changeMusic_Vol();
  };
  // In a box 790 high this button spans 365 to 275 units below the centre, and the ghost switch
  // above it ends at 230, so 45 units stay free.
  b.kit.button(settings, "Close", "DONE", Anchor::Bottom, {0, 30}, {320, 90}, Palette::go, [r] {
    if (r) r->settingsDialoug(false);
  });
}

// Builds the dialogs over the finished screens and hands their covers to the menu script. The
// names are part of the wiring: RATE US finds RateDialog by name, and buildMenuScene collects the
// dialogs that hide the title in the same way, so a renamed dialog must be renamed there too.
void buildDialogs(Build& b) {
  dl::Ref<Menus_Script_Handler> r = b.ref;
  settingsDialog(b);

  // Store: the balance and the free-coins video.
  dl::GameObject& store = modal(b, b.canvas, "Store", {900, 620}, "STORE");
  b.msh.StoreScreen = store.transform().parent()->gameObject();
  b.kit.label(store, "Caption", "YOUR COINS", Anchor::Center, {0, 150}, {700, 60}, 44);
  b.msh.storeCoinBar =
      b.kit.heading(store, "Coins", "0", Anchor::Center, {0, 70}, {700, 100}, 110, Palette::gold);
  b.kit.button(store, "FreeCoins", "WATCH A VIDEO: +500", Anchor::Center, {0, -70}, {640, 110},
               Palette::accent, b.call(&Menus_Script_Handler::showRewardedAd_Coins));
  b.kit
      .button(store, "Close", "CLOSE", Anchor::Bottom, {0, 40}, {320, 100}, Palette::neutral,
              [r] {
                menuClick();
                if (r) r->storeStatus(false);
              })
      .getComponent<dl::Button>()
      ->isCancel = true;

  // Exit: asks before the game quits.
  // As wide as the row of SETTINGS and STORE below it, so no button edge peeks out beside it.
  dl::GameObject& exit = modal(b, b.canvas, "ExitDialog", {960, 460}, "LEAVE THE GAME?");
  b.msh.exitDialog = exit.transform().parent()->gameObject();
  b.kit.label(exit, "Text", "Your progress is saved.", Anchor::Center, {0, 30}, {760, 70}, 44);
  b.kit.button(exit, "No", "NO", Anchor::Bottom, {-180, 40}, {300, 100}, Palette::neutral,
               b.call(&Menus_Script_Handler::exitNoPressed));
  b.kit.button(exit, "Yes", "YES", Anchor::Bottom, {180, 40}, {300, 100}, Palette::stop,
               b.call(&Menus_Script_Handler::ExitYesPressed));

  // Daily bonus panel, with the daily bonus on the menu's controller object (active from the
  // start, so its own check runs 1 s after the menu starts).
  buildDailyBonusDialog(b.kit, b.canvas, b.msh.gameObject(), menuDailyBonusEntries(b.garage),
                        menuClick);
  // Found by the name the panel is built with; the result is used at once, so the names must
  // agree.
  b.msh.dailyBonus = b.canvas.transform().find("DailyBonus")->gameObject();

  // Rate dialog, opened by RATE US: four or five stars go to the store page.
  dl::GameObject& rate = modal(b, b.canvas, "RateDialog", {1000, 620}, "ENJOYING THE RIDE?");
  dl::Ref<dl::GameObject> rateCover(rate.transform().parent()->gameObject());
  // The menu script is not given this dialog, so it closes through a Ref to its own cover.
  auto closeRate = [rateCover] {
    menuClick();
    if (rateCover) rateCover->setActive(false);
  };
  // The four actions go by position: the first two only click, and the last two also close the
  // dialog.
  buildRateContent(b.kit, *rateCover, rate, "", {menuClick, menuClick, closeRate, closeRate});

  // Welcome bonus, first run only.
  dl::GameObject& welcome = modal(b, b.canvas, "WelcomeBonus", {1000, 640}, "WELCOME, RIDER!");
  b.msh.bonusDialogue = welcome.transform().parent()->gameObject();
  b.kit.label(welcome, "Text", "A starter gift of 1000 coins", Anchor::Center, {0, 150}, {900, 70},
              48);
  dl::GameObject& row = b.kit.rect(welcome, "Stars", Anchor::Center, {0, -5}, {600, 130});
  auto& stars = row.addComponent<starFxController>();
  stars.delay = 0.25f;
  stars.ea = 3;
  // The stars stand at -170, 0 and 170, the middle one 15 units higher. Each is a square panel
  // turned to stand on its corner. They start hidden and are listed from left to right for the
  // controller on the row.
  for (int i = 0; i < 3; ++i) {
    dl::GameObject& star =
        b.kit.panel(row, "Star" + std::to_string(i), Anchor::Center,
                    {(i - 1) * 170.0f, i == 1 ? 15.0f : 0.0f}, {110, 110}, Palette::gold);
    star.transform().setLocalRotation(dl::Euler(0, 0, 45));
    star.setActive(false);
    stars.starFX.push_back(star);
  }
  dl::GameObject& claim =
      b.kit.button(welcome, "Claim", "CLAIM 1000", Anchor::Bottom, {0, 50}, {460, 120}, Palette::go,
                   b.call(&Menus_Script_Handler::WelcomeBonusAnimation));
  b.msh.bonusClaimButton = *claim.getComponent<dl::Button>();
}

}  // namespace menu

// Builds the persistent managers first, then the scene: controller, showrooms, screens, dialogs,
// stage and loading overlay.
void buildMenuScene(dl::Engine& engine, const Garage& garage, const std::string& progressNote,
                    const std::vector<PlayerLevelEntry>& playerLevels) {
  buildPersistentManagers(engine, &garage);
  engine.build([&](dl::Engine& e) {
    ui::Kit kit(e);
    dl::GameObject& canvas = kit.canvas("MenuCanvas", 0);
    dl::GameObject& controller = e.createObject("MenuController");
    auto& msh = controller.addComponent<Menus_Script_Handler>();
    // Sits on the controller and not on one of the screens, so it goes on watching the focus when
    // the player moves between them.
    controller.addComponent<menu::MusicWhileAway>();
    msh.currentPrivacyLink = ServiceConfig::current().links.privacyPolicy;
    // This value is a local of the build and is gone when the first button is pressed. Callbacks
    // must therefore copy b.ref or another Ref, and must not capture b itself.
    menu::Build b{e,
                  kit,
                  garage,
                  canvas,
                  msh,
                  dl::Ref<Menus_Script_Handler>(msh),
                  progressNote,
                  &playerLevels};

    Showroom bikes = buildBikeShowroom(e, garage, "BikeShowroom");
    Showroom riders = buildRiderShowroom(e, garage, "RiderShowroom");
    // Both showrooms start hidden, so that neither stands in view behind the main menu;
    // buildBikeScreen is given their roots.
    bikes.root->setActive(false);
    riders.root->setActive(false);

    // The calls set the order of the canvas's children: screens first, then dialogs, so that a
    // dialog lies over any screen. buildMainMenu must also run before the stage is attached below,
    // as it creates main_menu_screen and the component that takes the stage.
    menu::buildMainMenu(b);
    menu::buildLevelScreens(b);
    menu::buildBikeScreen(b, *bikes.root, *riders.root);
    menu::buildDialogs(b);
    // The live stage behind the main menu, with the bike the player rides.
    dl::GameObject& stage = buildMenuStage(
        e, garage, e.prefs().getInt(keys::kSelectedCar.str(), keys::kSelectedCar.fallback),
        "MenuStage");
    stage.setActive(false);
    if (auto* dressing = b.msh.main_menu_screen->getComponent<menu::MainMenuStage>()) {
      dressing->stage = stage;
      // These are the covers' names, whose active state tells whether a dialog is open. A name
      // that is not found is skipped, and that dialog would then open with the title still
      // showing.
      for (const char* name :
           {"Settings", "Store", "ExitDialog", "DailyBonus", "RateDialog", "WelcomeBonus"})
        if (dl::Transform* d = canvas.transform().find(name))
          dressing->dialogs.emplace_back(d->gameObject());
      // The menu may have been enabled before it had a stage, in which case onEnable had nothing
      // to show, so the stage is switched on here.
      if (b.msh.main_menu_screen->activeInHierarchy()) stage.setActive(true);
    }
    // The loading overlay covers everything, last.
    dl::GameObject& loading =
        kit.panel(canvas, "Loading", ui::Anchor::Stretch, {0, 0}, {0, 0}, ui::Palette::cover);
    kit.panel(loading, "Logo", ui::Anchor::Center, {0, 110}, {880, 330}, ui::Palette::text)
        .getComponent<dl::Image>()
        ->sprite = logoPicture();
    kit.label(loading, "Text", "LOADING...", ui::Anchor::Center, {0, -100}, {800, 80}, 56);
    loading.setActive(false);
    // Handed over hidden, for the menu script to show.
    msh.loadingScreenObject = loading;
  });
}

}  // namespace game
