#include "game/scenes/ride_hud.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/core/device.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "game/ads/banner_layout.h"
#include "game/audio/sound_manager_script.h"
#include "game/camera/bike_camera.h"
#include "game/frontend/control_mode_switch.h"
#include "game/frontend/menu_pictures.h"
#include "game/frontend/rate_dialog.h"
#include "game/frontend/screen_dressing.h"
#include "game/frontend/stunt_message_fade.h"
#include "game/frontend/stunt_pictures.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/gameplay/ride_recording.h"
#include "game/scenes/replay_watch.h"
#include "game/scenes/ride_input_look.h"
#include "game/ui/star_fx_controller.h"
#include "game/ui/ui_kit.h"

namespace game {
namespace {

using ui::Anchor;
using ui::Palette;
using Ctl = GamePlayScript_Handler;
// The top smart banner's strip stays clear of the clock and the buttons along the top edge.
constexpr float kBannerRoom = kSmartBannerHeight;

// Every button of a ride goes through the controller that is current when it is pressed.
std::function<void()> call(void (Ctl::*op)()) {
  return [op] {
    if (Ctl* c = Ctl::gph.get()) (c->*op)();
  };
}

void clickSound() {
  if (SoundManager_Script* s = SoundManager_Script::_instance.get()) s->buttonClickSound();
}

// The last countdown picture ("GO!") stays switched on when the countdown ends; it takes
// itself off the screen a moment later.
class HideAfterShown : public dl::Component {
 public:
  float seconds = 1.0f;  // s of real time

 protected:
  void onEnable() override { shownAt_ = time().realtimeSinceStartup(); }
  void frameStep() override {
    if (time().realtimeSinceStartup() - shownAt_ >= seconds) gameObject().setActive(false);
  }

 private:
  double shownAt_ = 0;
};

// Escape (a controller's B or Start) pauses a ride, as the pause button does, and so does the
// window losing the keyboard or being minimised: the ride does not run on unseen. On the pause
// dialog Escape presses RESUME, its back button, through the UI's focus, which takes the press,
// so it does not pause again here.
// The window going away presses the ride's own pause button, so the pause is on the ride's
// recording as a press of it and its replay pauses where the ride did (Escape is a recorded key).
// A ride played back takes its pauses from its tape alone: the window of whoever watches it
// going away is not the ride's (the watch pauses itself).
class PauseKey : public dl::Component {
 public:
  dl::Ref<dl::Button> pauseButton;

 protected:
  void frameStep() override {
    const RidePlayback* playback = findSystem<RidePlayback>();
    bool away = !device().appFocused() && !(playback && playback->playing());
    if (!away && !input().keyDown(dl::Key::Escape)) return;
    Ctl* c = Ctl::gph.get();
    if (!c || !RideInputLook::riding()) return;
    if (dl::Button* b = pauseButton.get(); away && b && b->isActiveAndEnabled() && b->interactable)
      b->click();
    else
      c->pause_game_play();
  }
};

dl::Button& buttonOf(dl::GameObject& box, const char* name) {
  return *box.transform().find(name)->gameObject().getComponent<dl::Button>();
}

// For keys and controllers: where the focus starts on a dialog, and what Escape or B presses.
void keyRoles(dl::GameObject& box, const char* main, const char* back) {
  if (main) buttonOf(box, main).isDefault = true;
  if (back) buttonOf(box, back).isCancel = true;
}

// Shows its panel only while the text on it has something to say.
class ShowWithText : public dl::Component {
 public:
  dl::Ref<dl::Text> text;

 protected:
  void lateFrameStep() override {
    dl::Text* t = text.get();
    if (dl::Image* panel = gameObject().getComponent<dl::Image>())
      panel->setEnabled(t && !t->text.empty());
  }
};

// WATCH REPLAY shows while the ride just finished has a recording to play back.
class ShowWhenWatchable : public dl::Component {
 public:
  dl::Ref<dl::GameObject> button;

 protected:
  void lateFrameStep() override {
    dl::GameObject* b = button.get();
    const ReplayWatch& watch = engine().system<ReplayWatch>();
    const bool on = !watch.watching() && watch.canWatch();
    if (b && b->activeSelf() != on) b->setActive(on);
  }
};

// WATCH REPLAY beside the coin video: the ride just finished played back.
void addWatchReplay(ui::Kit& kit, dl::GameObject& box, Ctl& c) {
  dl::GameObject& replay =
      kit.button(box, "WatchReplay", "WATCH REPLAY", Anchor::Top, {290, -600}, {420, 80},
                 {0.12f, 0.5f, 0.8f, 1}, [&c] { c.engine().system<ReplayWatch>().watch(); });
  box.addComponent<ShowWhenWatchable>().button = replay;
}

struct Dialog {
  dl::GameObject* shade;  // what the controller shows and hides
  dl::GameObject* box;    // where its buttons go
  dl::Text* message;      // its line of text, when it has one
  dl::Text* title;
};

// A centred dialog panel over a dimmed screen, with a title and a line of message text.
Dialog dialog(ui::Kit& kit, dl::GameObject& parent, const std::string& name,
              const std::string& title, const std::string& message,
              dl::Color titleColor = Palette::accent, dl::Vec2 size = {900, 560}) {
  dl::GameObject& shade = kit.panel(parent, name, Anchor::Stretch, {0, 0}, {0, 0}, Palette::dim);
  dl::GameObject& box = kit.panel(shade, "Panel", Anchor::Center, {0, 0}, size, Palette::panel);
  kit.panel(box, "Stripe", Anchor::Top, {0, 0}, {size.x, 14}, titleColor);
  dl::Text& heading =
      kit.heading(box, "Title", title, Anchor::Top, {0, -70}, {size.x - 60, 100}, 72, titleColor);
  dl::Text* line = nullptr;
  if (!message.empty())
    line = &kit.label(box, "Message", message, Anchor::Center, {0, 50}, {size.x - 80, 120}, 40);
  fadeIn(shade, Palette::dim.a);
  popIn(box);
  shade.setActive(false);
  return {&shade, &box, line, &heading};
}

// Buttons in a row along the bottom of a dialog box.
void buttonRow(
    ui::Kit& kit, dl::GameObject& box,
    std::initializer_list<std::tuple<const char*, const char*, dl::Color, std::function<void()>>>
        buttons) {
  float width = 250, gap = 40;
  float total = buttons.size() * width + (buttons.size() - 1) * gap;
  float x = -total / 2 + width / 2;
  for (const auto& [name, text, color, action] : buttons) {
    kit.button(box, name, text, Anchor::Bottom, {x, 60}, {width, 100}, color, action);
    x += width + gap;
  }
}

// The speedometer panel: the speed figure on the left (room for four digits), the rev dial on
// the right with the gear in its hub. The needle sweeps 270 degrees about the hub, so the dial
// keeps a needle's length clear on every side inside the panel.
void buildDashboard(ui::Kit& kit, dl::GameObject& canvas, BikeCamera& camera) {
  const dl::Vec2 size{470, 240};
  const float needleLength = 78;
  const dl::Vec2 hub{-112, -104};  // from the panel's top right corner
  dl::GameObject& speedo = kit.panel(canvas, "SpeedoMeter", Anchor::BottomLeft, {40, 40}, size,
                                     {0.05f, 0.05f, 0.06f, 0.72f});
  kit.label(speedo, "Caption", "SPEED", Anchor::TopLeft, {28, -18}, {200, 40}, 28, {1, 1, 1, 0.6f},
            true, dl::TextAlign::Left);
  dl::Text& speed = kit.heading(speedo, "Speed", "0", Anchor::Left, {24, 12}, {236, 110}, 88,
                                Palette::text, dl::TextAlign::Left);
  // The dial's pieces are centred on the hub (a top-right rect's own pivot is its corner).
  auto centred = [](dl::GameObject& o) -> dl::GameObject& {
    o.getComponent<dl::RectTransform>()->pivot = {0.5f, 0.5f};
    return o;
  };
  const float face = 2 * needleLength + 16;
  centred(kit.panel(speedo, "DialFace", Anchor::TopRight, hub, {face, face}, {1, 1, 1, 0.07f}));
  // The rev needle turns about its left end, the shift bar shrinks toward its left end.
  dl::GameObject& dial = centred(kit.rect(speedo, "Dial", Anchor::TopRight, hub, {0, 0}));
  dl::GameObject& needle =
      kit.panel(dial, "Needle", Anchor::Left, {0, 0}, {needleLength, 8}, Palette::stop);
  needle.getComponent<dl::RectTransform>()->pivot = {0, 0.5f};
  centred(kit.panel(speedo, "Hub", Anchor::TopRight, hub, {50, 50}, {0.05f, 0.05f, 0.06f, 0.95f}));
  dl::Text& gear =
      kit.label(speedo, "Gear", "N", Anchor::TopRight, hub, {50, 50}, 44, Palette::go, true);
  centred(gear.gameObject());
  kit.panel(speedo, "BarBack", Anchor::BottomLeft, {28, 22}, {size.x - 56, 20}, {1, 1, 1, 0.15f});
  dl::GameObject& bar = kit.panel(speedo, "ShiftBar", Anchor::BottomLeft, {28, 22},
                                  {size.x - 56, 20}, Palette::accent);
  bar.getComponent<dl::RectTransform>()->pivot = {0, 0.5f};
  camera.BikeUI.SpeedoMeter = speedo;
  camera.BikeUI.speedText = speed;
  camera.BikeUI.GearText = gear;
  camera.BikeUI.tachometerNeedle = needle.getComponent<dl::Image>();
  camera.BikeUI.barShiftGUI = bar.getComponent<dl::Image>();
}

// The riding controls: steering on the left, pedals and extras on the right, pause on top.
void buildControls(ui::Kit& kit, dl::GameObject& canvas, Ctl& c, BikeCamera& camera) {
  dl::GameObject& controls = kit.rect(canvas, "Controls", Anchor::Stretch, {0, 0}, {0, 0});
  dl::Ref<BikeCamera> cam(camera);
  auto onCam = [cam](auto fn) {
    return [cam, fn] {
      if (BikeCamera* b = cam.get()) fn(*b);
    };
  };
  // Pressing a pad hands the bike to the pads; keys or a stick hand it back.
  auto& modes = canvas.addComponent<ControlModeSwitch>();
  modes.camera = cam;
  dl::Ref<ControlModeSwitch> switcher(modes);
  auto onPad = [cam, switcher](auto fn) {
    return [cam, switcher, fn] {
      if (ControlModeSwitch* m = switcher.get()) m->padPressed();
      if (BikeCamera* b = cam.get()) fn(*b);
    };
  };
  dl::GameObject& steer = kit.rect(controls, "Steer", Anchor::Stretch, {0, 0}, {0, 0});
  kit.hold(steer, "Left", "<", Anchor::BottomLeft, {40, 300}, {200, 200},
           onPad([](BikeCamera& b) { b.BikeSteer(-1); }),
           onCam([](BikeCamera& b) { b.BikeSteer(0); }));
  kit.hold(steer, "Right", ">", Anchor::BottomLeft, {270, 300}, {200, 200},
           onPad([](BikeCamera& b) { b.BikeSteer(1); }),
           onCam([](BikeCamera& b) { b.BikeSteer(0); }));
  dl::GameObject& pedals = kit.rect(controls, "Pedals", Anchor::Stretch, {0, 0}, {0, 0});
  kit.hold(pedals, "Throttle", "GAS", Anchor::BottomRight, {-40, 40}, {220, 260},
           onPad([](BikeCamera& b) { b.BikeAccelForward(1); }),
           onCam([](BikeCamera& b) { b.BikeAccelForward(0); }));
  kit.hold(pedals, "Reverse", "BRAKE", Anchor::BottomRight, {-290, 40}, {200, 180},
           onPad([](BikeCamera& b) { b.BikeAccelBack(-1); }),
           onCam([](BikeCamera& b) { b.BikeAccelBack(0); }));
  dl::GameObject& extras = kit.rect(controls, "Extras", Anchor::Stretch, {0, 0}, {0, 0});
  dl::GameObject& handBrake =
      kit.hold(extras, "HandBrake", "DRIFT", Anchor::BottomRight, {-520, 40}, {180, 140},
               onPad([](BikeCamera& b) { b.BikeHandBrake(true); }),
               onCam([](BikeCamera& b) { b.BikeHandBrake(false); }));
  dl::GameObject& boost = kit.hold(extras, "Boost", "BOOST", Anchor::BottomRight, {-40, 330},
                                   {220, 160}, onPad([](BikeCamera& b) { b.BikeShift(true); }),
                                   onCam([](BikeCamera& b) { b.BikeShift(false); }));
  boost.getComponent<dl::Image>()->color = {0.2f, 0.55f, 1.0f, 0.55f};
  auto& pulse = boost.addComponent<dl::Animation>();
  pulse.loop = true;
  pulse.keys = {{0.0f, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                {0.25f, {0, 0, 0}, {0, 0, 0}, {1.15f, 1.15f, 1}},
                {0.5f, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}};
  pulse.setEnabled(false);
  c.boostText = kit.label(boost, "Count", "1", Anchor::TopRight, {-14, -10}, {60, 50}, 38,
                          Palette::gold, true);
  // The word sits low on the pad, clear of the count in its top corner.
  boost.transform()
      .find("Label")
      ->gameObject()
      .getComponent<dl::RectTransform>()
      ->anchoredPosition = {0, -24};
  c.boostButton = boost;
  modes.handBrakePad = handBrake.getComponent<dl::HoldControl>();
  modes.boostPad = boost.getComponent<dl::HoldControl>();
  camera.BikeUI.NosButton = boost;
  // The riding buttons have keys of their own (C, Escape): the arrows and Space steer and
  // brake, so the focus never lands on them.
  kit.button(extras, "Camera", "VIEW", Anchor::TopRight, {-200, -40 - kBannerRoom}, {140, 100},
             Palette::neutral, onCam([](BikeCamera& b) { b.CameraSwitch(); }))
      .getComponent<dl::Button>()
      ->focusable = false;
  kit.button(extras, "Pause", "II", Anchor::TopRight, {-40, -40 - kBannerRoom}, {120, 100},
             Palette::neutral, call(&Ctl::pause_game_play))
      .getComponent<dl::Button>()
      ->focusable = false;
  c.controls = controls;
  c.gp_1 = steer;
  c.gp_2 = pedals;
  c.gp_3 = extras;
  // Hidden until the objective is acknowledged; the countdown's end turns `controls` on.
  steer.setActive(false);
  pedals.setActive(false);
  extras.setActive(false);
  controls.setActive(false);
}

void buildMessages(ui::Kit& kit, dl::GameObject& canvas, Ctl& c) {
  // The pro clock on a dark panel of its own, so it reads over a bright sky; the panel shows only
  // while there is a clock to show.
  dl::GameObject& clock = kit.panel(canvas, "ClockPanel", Anchor::Top, {0, -24 - kBannerRoom},
                                    {360, 112}, Palette::panel);
  clock.getComponent<dl::Image>()->raycastTarget = false;
  dl::Text& time =
      kit.heading(clock, "Clock", "", Anchor::Stretch, {0, 0}, {0, 0}, 80, Palette::text);
  clock.addComponent<ShowWithText>().text = time;
  c.TimeText = time;
  dl::Text& hurry = kit.label(canvas, "TimeTicker", "HURRY UP!", Anchor::Top,
                              {0, -130 - kBannerRoom}, {500, 60}, 44, Palette::stop, true);
  c.timeTicker = hurry.gameObject();
  hurry.gameObject().setActive(false);

  // The burst sits under the clock and its warning, high above the rider in every view and on
  // every window shape, and narrow enough to stay clear of the checkpoint note on the left.
  dl::GameObject& stunt =
      kit.rect(canvas, "StuntMessage", Anchor::Top, {0, -200 - kBannerRoom}, {500, 180});
  auto& picture = stunt.addComponent<dl::Image>();
  picture.raycastTarget = false;
  auto& fade = stunt.addComponent<StuntMessageFade>();
  fade.picture = picture;
  // Light letters over a dark drop shadow: they read on the burst's bright heart and on its
  // coloured rim alike.
  fade.shadow = kit.heading(stunt, "Shadow", "STUNT!", Anchor::Center, {6, -6}, {500, 180}, 96,
                            {0.02f, 0.02f, 0.06f, 1});
  fade.word =
      kit.heading(stunt, "Word", "STUNT!", Anchor::Center, {0, 0}, {500, 180}, 96, Palette::gold);
  stunt.setActive(false);
  c.stuntUI = stunt;
  c.stuntMsg = stuntPictures();

  // A note under the time panel in the top-left corner: clear of the stunt burst, the clock and
  // every control on any window shape, on a dark strip so it reads over any ground.
  dl::GameObject& saved = kit.panel(canvas, "PositionSaved", Anchor::TopLeft,
                                    {40, -250 - kBannerRoom}, {420, 70}, Palette::panel);
  saved.getComponent<dl::Image>()->raycastTarget = false;
  kit.label(saved, "Text", "CHECKPOINT SAVED", Anchor::Stretch, {0, 0}, {0, 0}, 36, Palette::go,
            true);
  c.positionSavedText = saved;
  saved.setActive(false);

  c.countstart.clear();
  const char* counts[] = {"3", "2", "1", "GO!"};
  for (int i = 0; i < 4; ++i) {
    dl::Text& t = kit.heading(canvas, std::string("Count") + counts[i], counts[i], Anchor::Center,
                              {0, 60}, {800, 320}, 300, i == 3 ? Palette::go : Palette::gold);
    if (i == 3) t.gameObject().addComponent<HideAfterShown>();
    t.gameObject().setActive(false);
    c.countstart.push_back(t.gameObject());
  }
}

// The ride's time and the best of this level and bike on the completion screen; a beaten best
// gets its badge.
void buildFinishTimes(ui::Kit& kit, dl::GameObject& box, Ctl& c) {
  c.rideTimeText =
      kit.label(box, "RideTime", "", Anchor::Top, {-240, -430}, {520, 64}, 44, Palette::text, true);
  c.bestTimeText =
      kit.label(box, "BestTime", "", Anchor::Top, {240, -430}, {520, 64}, 44, Palette::gold, true);
  dl::GameObject& badge =
      kit.panel(box, "NewBest", Anchor::Top, {390, -190}, {260, 90}, Palette::stop);
  badge.transform().setLocalRotation(dl::Euler(0, 0, -12));
  kit.label(badge, "Caption", "NEW BEST", Anchor::Stretch, {0, 0}, {0, 0}, 46, Palette::text, true);
  popIn(badge);
  glow(badge, 0.5f);
  badge.setActive(false);
  c.newBestBadge = badge;
}

void buildEndScreens(ui::Kit& kit, dl::GameObject& canvas, Ctl& c) {
  // Pause, failure and time-over.
  Dialog pause = dialog(kit, canvas, "PauseDialog", "PAUSED", "");
  buttonRow(kit, *pause.box,
            {{"Resume", "RESUME", Palette::go, call(&Ctl::resume_game_play)},
             {"Restart", "RESTART", Palette::accent, call(&Ctl::restart_game_play)},
             {"Home", "HOME", Palette::neutral, call(&Ctl::home)}});
  keyRoles(*pause.box, "Resume", "Resume");
  c.pause_dailoug = *pause.shade;
  Dialog fail =
      dialog(kit, canvas, "FailDialog", "LEVEL FAILED", "Better luck next time!", Palette::stop);
  buttonRow(kit, *fail.box,
            {{"Restart", "RETRY", Palette::accent, call(&Ctl::restart_game_play)},
             {"Home", "HOME", Palette::neutral, call(&Ctl::home)}});
  keyRoles(*fail.box, "Restart", nullptr);
  c.level_fail = *fail.shade;
  c.failMessage = fail.message;
  Dialog over =
      dialog(kit, canvas, "TimeOverDialog", "TIME OVER", "The clock ran out.", Palette::stop);
  buttonRow(kit, *over.box,
            {{"Restart", "RETRY", Palette::accent, call(&Ctl::restart_game_play)},
             {"Home", "HOME", Palette::neutral, call(&Ctl::home)}});
  keyRoles(*over.box, "Restart", nullptr);
  c.level_fail_timeOver = *over.shade;

  // Completion: headings, stars, attempts and the coin figure, then the way on.
  dl::GameObject& screen =
      kit.panel(canvas, "LevelComplete", Anchor::Stretch, {0, 0}, {0, 0}, Palette::dim);
  c.LevelCompleteCanvas = screen;
  dl::GameObject& box =
      kit.panel(screen, "Panel", Anchor::Center, {0, 0}, {1100, 880}, Palette::panel);
  fadeIn(screen, Palette::dim.a);
  riseIn(box, 900);
  c.level_complete = box;
  kit.panel(box, "Stripe", Anchor::Top, {0, 0}, {1100, 14}, Palette::gold);
  auto heading = [&](const char* name, const char* text, dl::Color color) {
    dl::Text& t = kit.heading(box, name, text, Anchor::Top, {0, -45}, {1000, 110}, 88, color);
    t.gameObject().setActive(false);
    return dl::Ref<dl::GameObject>(t.gameObject());
  };
  c.WinText = heading("WinText", "LEVEL COMPLETE!", Palette::gold);
  c.betterText = heading("BetterText", "WELL DONE!", Palette::accent);
  c.LoseText = heading("LoseText", "YOU MADE IT!", Palette::neutral);
  dl::GameObject& stars = kit.rect(box, "Stars", Anchor::Top, {0, -185}, {600, 170});
  auto& fx = stars.addComponent<starFxController>();
  fx.delay = 0.35f;
  for (int i = 0; i < 3; ++i) {
    kit.panel(stars, "StarSlot" + std::to_string(i), Anchor::Center, {(i - 1) * 200.0f, 0},
              {150, 150}, {1, 1, 1, 0.12f});
    dl::GameObject& star = kit.panel(stars, "Star" + std::to_string(i), Anchor::Center,
                                     {(i - 1) * 200.0f, 0}, {150, 150}, Palette::gold);
    star.getComponent<dl::Image>()->sprite = starPicture();
    star.setActive(false);
    fx.starFX.push_back(star);
  }
  stars.setActive(false);
  c.starsController = stars;
  c.noOfAtemts = kit.label(box, "Attempts", "", Anchor::Top, {0, -360}, {900, 70}, 48);
  buildFinishTimes(kit, box, c);
  kit.label(box, "CoinsCaption", "COINS", Anchor::Top, {-150, -500}, {300, 70}, 40, {1, 1, 1, 0.6f},
            true);
  c.Coins = kit.heading(box, "Coins", "0", Anchor::Top, {120, -495}, {360, 80}, 64, Palette::gold);
  buttonRow(kit, box,
            {{"Home", "HOME", Palette::neutral, call(&Ctl::home)},
             {"Restart", "RETRY", Palette::accent, call(&Ctl::restart_game_play)},
             {"Next", "NEXT", Palette::go, call(&Ctl::next_button_pressed)}});
  glow(box.transform().find("Next")->gameObject(), 0.3f);
  keyRoles(box, "Next", nullptr);
  kit.button(box, "CoinsVideo", "+2000 COINS (VIDEO)", Anchor::Top, {-240, -600}, {520, 80},
             {0.55f, 0.3f, 0.85f, 1}, call(&Ctl::WatchVideoForCoins));
  addWatchReplay(kit, box, c);
  screen.setActive(false);

  Dialog rate = dialog(kit, canvas, "RateDialog", "", "", Palette::gold, {1000, 620});
  buildRateContent(
      kit, *rate.shade, *rate.box, "ENJOYING THE RIDE?",
      {clickSound, call(&Ctl::rateUSButton), call(&Ctl::not_now_rate), call(&Ctl::not_now_rate)});
  c.rate_us_dialoug = *rate.shade;
}

void buildOffers(ui::Kit& kit, dl::GameObject& canvas, Ctl& c) {
  Dialog revive = dialog(kit, canvas, "ReviveOffer", "CRASHED!",
                         "Watch a video to ride on from the last checkpoint.");
  buttonRow(kit, *revive.box,
            {{"Watch", "REVIVE", Palette::go, call(&Ctl::WatchVideo_Revive_Clicked)},
             {"Decline", "NO THANKS", Palette::neutral, call(&Ctl::WatchVideoSkiped)}});
  keyRoles(*revive.box, "Watch", "Decline");
  c.WatchVideoDialogue_Revive = *revive.shade;
  c.reviveTitle = revive.title;
  c.reviveMessage = revive.message;
  Dialog time =
      dialog(kit, canvas, "TimeOffer", "OUT OF TIME!", "Watch a video for 40 more seconds.");
  buttonRow(kit, *time.box,
            {{"Watch", "+40 S", Palette::go, call(&Ctl::WatchVideo_Time_Clicked)},
             {"Decline", "NO THANKS", Palette::neutral, call(&Ctl::SkipButton_Time)}});
  keyRoles(*time.box, "Watch", "Decline");
  c.WatchVideoDialogue_Time = *time.shade;
  Dialog nos =
      dialog(kit, canvas, "BoostOffer", "FREE BOOSTS", "Watch a video to start with three boosts.");
  buttonRow(kit, *nos.box,
            {{"Watch", "GET 3", Palette::go, call(&Ctl::WatchVideo_Nos_Clicked)},
             {"Decline", "SKIP", Palette::neutral, call(&Ctl::SkipButton_NosDuialgue)}});
  keyRoles(*nos.box, "Watch", "Decline");
  c.WatchVideoDialogue_Nos = *nos.shade;
}

void buildStartScreens(ui::Kit& kit, dl::GameObject& canvas, dl::GameObject& top, Ctl& c) {
  Dialog objective = dialog(kit, canvas, "ObjectiveDialog", "READY TO RIDE?",
                            "Reach the finish line. Use the ramps, grab the boosts!",
                            Palette::accent, {1000, 520});
  dl::Ref<dl::GameObject> shade(*objective.shade);
  kit.button(*objective.box, "Ok", "LET'S GO", Anchor::Bottom, {0, 60}, {320, 100}, Palette::go,
             [shade] {
               if (Ctl* ctl = Ctl::gph.get()) ctl->Ok_dailoug_pressed();
               if (shade) shade->setActive(false);
             });
  keyRoles(*objective.box, "Ok", nullptr);
  objective.shade->setActive(true);
  c.objective_dailoug = *objective.shade;

  dl::GameObject& skip =
      kit.button(top, "Skip", "SKIP >", Anchor::TopRight, {-40, -160 - kBannerRoom}, {220, 90},
                 Palette::neutral, call(&Ctl::SkipButtonClicked));
  c.skipbutton = skip;

  dl::GameObject& cover =
      kit.panel(top, "Loading", Anchor::Stretch, {0, 0}, {0, 0}, Palette::cover);
  kit.panel(cover, "Logo", Anchor::Center, {0, 110}, {880, 330}, Palette::text)
      .getComponent<dl::Image>()
      ->sprite = logoPicture();
  kit.label(cover, "Hint", "Loading the track...", Anchor::Center, {0, -80}, {1200, 80}, 48);
  cover.setActive(false);
  c.loadingScreenObject = cover;
}

}  // namespace

void buildRideHud(dl::Engine& engine, GamePlayScript_Handler& controller, BikeCamera& camera) {
  ui::Kit kit(engine);
  dl::GameObject& canvas = kit.canvas("RideCanvas", 10);
  canvas.addComponent<PauseKey>();
  canvas.addComponent<RideInputLook>();
  dl::GameObject& top = kit.canvas("RideCover", 20);  // skip button and loading cover
  buildDashboard(kit, canvas, camera);
  buildMessages(kit, canvas, controller);
  buildControls(kit, canvas, controller, camera);
  if (dl::Transform* pause = canvas.transform().find("Controls/Extras/Pause"))
    canvas.getComponent<PauseKey>()->pauseButton = pause->gameObject().getComponent<dl::Button>();
  buildEndScreens(kit, canvas, controller);
  buildOffers(kit, canvas, controller);
  buildStartScreens(kit, canvas, top, controller);
}

}  // namespace game
