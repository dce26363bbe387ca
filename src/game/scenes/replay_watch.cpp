#include "game/scenes/replay_watch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <variant>

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/ads/banner_layout.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/analytics/custom_analytics.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/state/scene_numbers.h"
#include "game/state/stored_keys.h"
#include "game/ui/ui_kit.h"

namespace game {

using ui::Anchor;
using ui::Palette;

// The free camera: it circles the bike at a distance, turned by the player's own input (a
// played-back ride keeps its recorded keys to itself; input().live() is the player's).
class ReplayOrbit : public dl::Component {
 public:
  ReplayWatch* watch = nullptr;
  dl::Ref<dl::GameObject> target;
  float yaw = 0, pitch = 18, distance = 7;  // degrees round the bike, above it; m

  static constexpr float kMinPitch = 4, kMaxPitch = 75;
  static constexpr float kMinDistance = 3, kMaxDistance = 25;
  static constexpr float kDragDegreesPerPixel = 0.3f;
  static constexpr float kKeyDegreesPerSecond = 90;
  static constexpr float kZoomPerSecond = 1.8f;  // the distance's factor per second held

  // The player's input of this frame turns the camera (`realDt` of the player's own time).
  void turn(float realDt) {
    const dl::Input& in = engine().input().live();
    const dl::PointerState& mouse = in.pointer();
    // A drag that starts on nothing the UI answers turns the camera; one on a button does not.
    if (mouse.down)
      dragging_ = !engine().system<dl::UiSystem>().hitTest(mouse.position);
    else if (!mouse.held)
      dragging_ = false;
    if (dragging_ && mouse.held && !mouse.down) {
      const dl::Vec2 d = mouse.position - last_;
      yaw += d.x * kDragDegreesPerPixel;
      pitch += d.y * kDragDegreesPerPixel;
    }
    last_ = mouse.position;
    auto keys = [&](dl::Key minus, dl::Key plus) {
      return (in.key(plus) ? 1.0f : 0.0f) - (in.key(minus) ? 1.0f : 0.0f);
    };
    const float around = keys(dl::Key::Q, dl::Key::E) + in.axis("LookHorizontal");
    const float up = keys(dl::Key::F, dl::Key::R) - in.axis("LookVertical");
    yaw += around * kKeyDegreesPerSecond * realDt;
    pitch += up * kKeyDegreesPerSecond * 0.6f * realDt;
    distance *= std::pow(kZoomPerSecond, keys(dl::Key::Z, dl::Key::X) * realDt);
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    distance = std::clamp(distance, kMinDistance, kMaxDistance);
    place();
  }

  void place() {
    dl::GameObject* t = target.get();
    if (!t) return;
    const dl::Vec3 centre = t->transform().position() + dl::Vec3(0, 0.9f, 0);
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    const dl::Vec3 offset{std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
    transform().setPosition(centre + offset * distance);
    transform().lookAt(centre);
  }

 protected:
  void lateFrameStep() override {
    // The watch's keys are read here whichever camera draws: with the ride's own cameras this
    // one is switched off, not its object.
    if (watch) watch->readKeys();
    if (watch && !watch->orbiting()) return;
    // Steps run ahead of the picture only follow the bike; the drawn one also turns.
    if (engine().drawing())
      turn(engine().time().unscaledDeltaTime());
    else
      place();
  }

 private:
  bool dragging_ = false;
  dl::Vec2 last_{0, 0};
};

namespace {

constexpr int kControlsOrder = 30;  // over the ride's own canvases, under the ads'
constexpr dl::Color kOn = Palette::accent;
constexpr dl::Color kOff = Palette::neutral;

// The watch's controls, for the state to show on them.
struct ReplayControls : public dl::Component {
  dl::Ref<dl::Text> status, hint, pauseLabel, cameraLabel, message, detail;
  dl::Ref<dl::Image> half, normal, twice;
  dl::Ref<dl::GameObject> bar, notice, menuButton;
};

std::unique_ptr<dl::Prefs> copyOf(const dl::Prefs& prefs) {
  auto copy = std::make_unique<dl::MemoryPrefs>();
  for (const auto& [key, value] : prefs.values()) {
    if (auto* i = std::get_if<int32_t>(&value)) copy->setInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) copy->setFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) copy->setString(key, *s);
  }
  return copy;
}

float headingOf(const dl::GameObject& o) {
  const dl::Vec3 f = o.transform().forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// The bar's buttons: the speeds, pause, the camera, and BACK (Escape, B).
void buildBar(ui::Kit& kit, dl::GameObject& bar, ReplayControls& c, ReplayWatch& w) {
  struct Item {
    const char* name;
    const char* text;
    float width;
    std::function<void()> click;
  };
  const Item items[] = {
      {"Half", "0.5x", 104, [&w] { w.setSpeed(ReplayWatch::Speed::Half); }},
      {"Normal", "1x", 104, [&w] { w.setSpeed(ReplayWatch::Speed::Normal); }},
      {"Double", "2x", 104, [&w] { w.setSpeed(ReplayWatch::Speed::Double); }},
      {"Pause", "PAUSE", 150, [&w] { w.togglePause(); }},
      {"Camera", "FOLLOW CAMERA", 290, [&w] { w.toggleOrbit(); }},
      {"Back", "BACK", 130, [&w] { w.back(); }},
  };
  constexpr float kGap = 14;
  float x = -kGap * (std::size(items) - 1) / 2;  // the row's left end, centred in the bar
  for (const Item& item : items)
    x -= item.width / 2;
  for (const Item& item : items) {
    const float centre = x + item.width / 2;
    x += item.width + kGap;
    dl::GameObject& b = kit.button(bar, item.name, item.text, Anchor::Center, {centre, 0},
                                   {item.width, 80}, kOff, item.click);
    auto& button = *b.getComponent<dl::Button>();
    const std::string name = item.name;
    button.isCancel = name == "Back";
    button.isDefault = name == "Pause";
    auto* label = b.transform().find("Label")->gameObject().getComponent<dl::Text>();
    if (name == "Pause") c.pauseLabel = *label;
    if (name == "Camera") c.cameraLabel = *label;
    if (name == "Half") c.half = *b.getComponent<dl::Image>();
    if (name == "Normal") c.normal = *b.getComponent<dl::Image>();
    if (name == "Double") c.twice = *b.getComponent<dl::Image>();
  }
}

}  // namespace

ReplayWatch::ReplayWatch(dl::Engine& engine) : engine_(engine) {}

ReplayWatch::~ReplayWatch() {
  // The engine goes while a replay runs: the player's store is put back for what remains.
  if (playerStore_) engine_.exchangePrefs(std::move(playerStore_));
  if (adsHeld_) DezovAvuZaziruz::HoldFullScreenAds(false);
}

bool ReplayWatch::canWatch() const {
  auto* recorder = engine_.findSystem<RideRecorder>();
  const auto* tape = recorder ? recorder->lastTape().get() : nullptr;
  return tape && tape->header.end == TapeEnd::Completed && !tape->frames.empty();
}

void ReplayWatch::watch() {
  if (canWatch()) watch(engine_.system<RideRecorder>().lastTape());
}

void ReplayWatch::watch(std::shared_ptr<const RideTape> tape) {
  if (watching() || !tape || tape->frames.empty()) return;
  shown_.reset();
  if (GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get()) {
    Shown s;
    s.record = c->finishRecord;
    if (c->rideTimeText) s.time = c->rideTimeText->text;
    if (c->bestTimeText) s.best = c->bestTimeText->text;
    s.newBest = c->newBestBadge && c->newBestBadge->activeSelf();
    shown_ = s;
  }
  // The ride reads the settings it was ridden with from a copy; what it writes goes with it.
  playerStore_ = engine_.exchangePrefs(copyOf(engine_.prefs()));
  analytics_ = CustomAnalytics::sink;
  CustomAnalytics::useSink(nullptr);
  DezovAvuZaziruz::HoldFullScreenAds(true);
  adsHeld_ = true;
  state_ = State::Playing;
  speed_ = Speed::Normal;
  paused_ = false;
  away_ = !engine_.device().appFocused();
  orbiting_ = true;
  trouble_.clear();
  dl::log("replay: watching the last ride (" + std::to_string(tape->frames.size()) + " frames)");
  auto& playback = engine_.system<RidePlayback>();
  playback.onEnded = [this](const PlaybackResult& r) { ended(r); };
  engine_.setFramePlan({[this] { return steps(); }, [this](float dt) { held(dt); }});
  playback.start(*tape);
}

int ReplayWatch::steps() {
  const RidePlayback* p = engine_.findSystem<RidePlayback>();
  const int remaining =
      p && p->playing() ? static_cast<int>(p->tape().frames.size() - p->frame()) : 1;
  switch (state_) {
    case State::Off:
      return 1;
    case State::Failed:
      return 0;
    case State::Skipping:
      return std::clamp(remaining, 1, kSkipSteps);
    case State::Playing:
      break;
  }
  if (paused_) return 0;
  switch (speed_) {
    case Speed::Half:
      return ++tick_ % 2 ? 0 : 1;
    case Speed::Double:
      return std::clamp(remaining, 1, 2);
    case Speed::Normal:
      break;
  }
  return 1;
}

void ReplayWatch::held(float realDt) {
  // The scene stands: only the watch's buttons, its keys and the free camera answer.
  engine_.system<dl::UiSystem>().frameStart();
  readKeys();
  if (ReplayOrbit* o = orbit_.get(); o && orbiting_) o->turn(realDt);
  if (auto* renderer = engine_.findSystem<dl::Renderer>()) renderer->render();  // when one draws
}

void ReplayWatch::readKeys() {
  if (state_ != State::Playing) return;
  // The window going away pauses the watching; the player plays it on when back.
  const bool away = !engine_.device().appFocused();
  if (away && !away_ && !paused_) {
    dl::log("replay: paused, the window lost the keyboard");
    paused_ = true;
    showState();
  }
  away_ = away;
  const dl::Input& in = engine_.input().live();
  if (in.keyDown(dl::Key::P)) togglePause();
  if (in.keyDown(dl::Key::PageUp)) setSpeed(speed_ == Speed::Half ? Speed::Normal : Speed::Double);
  if (in.keyDown(dl::Key::PageDown))
    setSpeed(speed_ == Speed::Double ? Speed::Normal : Speed::Half);
}

void ReplayWatch::ended(const PlaybackResult& r) {
  if (state_ == State::Off) return;
  if (r.ran && r.matched) {
    dl::log("replay: watched to its end");
    giveBack();
    // The completion screen as the ride left it: the replay's own figures came from the copy.
    if (GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get(); c && shown_) {
      c->finishRecord = shown_->record;
      if (c->rideTimeText) c->rideTimeText->text = shown_->time;
      if (c->bestTimeText) c->bestTimeText->text = shown_->best;
      if (c->newBestBadge) c->newBestBadge->setActive(shown_->newBest);
    }
    // The replayed ride's end counts its coins up again from the balance it started with: the
    // figure is the player's balance as the screen left it.
    if (GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get()) {
      engine_.tweens().kill(c);
      if (c->Coins)
        c->Coins->text = std::to_string(
            engine_.prefs().getInt(keys::kTotalCoins.str(), keys::kTotalCoins.fallback));
    }
    removeControls();
    state_ = State::Off;
    return;
  }
  trouble_ = !r.refused.empty() ? r.refused
             : !r.ran           ? "it ended before its last frame"
                                : "it did not follow the ride it recorded";
  dl::logWarning("replay: " + trouble_);
  state_ = State::Failed;
  showState();
}

void ReplayWatch::giveBack() {
  if (playerStore_) engine_.exchangePrefs(std::move(playerStore_));
  CustomAnalytics::useSink(std::move(analytics_));
  analytics_ = nullptr;
  engine_.setFramePlan({});
}

void ReplayWatch::sceneUnloading() {
  // The watch's own ride scene loading is not the end of it; leaving the screen it went back
  // to is.
  if (state_ == State::Off && adsHeld_) {
    DezovAvuZaziruz::HoldFullScreenAds(false);
    adsHeld_ = false;
  }
}

void ReplayWatch::toMainMenu() {
  if (state_ != State::Failed) return;
  giveBack();
  removeControls();
  state_ = State::Off;
  engine_.loadScene(kMenuScene);
}

void ReplayWatch::setSpeed(Speed speed) {
  speed_ = speed;
  paused_ = false;
  showState();
}

void ReplayWatch::togglePause() {
  if (state_ != State::Playing) return;
  paused_ = !paused_;
  showState();
}

void ReplayWatch::toggleOrbit() {
  orbiting_ = !orbiting_;
  if (dl::Camera* camera = camera_ ? camera_->getComponent<dl::Camera>() : nullptr)
    camera->setEnabled(orbiting_);
  showState();
}

void ReplayWatch::back() {
  if (state_ == State::Playing) state_ = State::Skipping;
  if (state_ == State::Failed) toMainMenu();
  showState();
}

void ReplayWatch::removeControls() {
  if (controls_) engine_.destroy(*controls_);
  if (camera_) engine_.destroy(*camera_);
  controls_ = nullptr;
  camera_ = nullptr;
  orbit_ = nullptr;
}

void ReplayWatch::buildControls(dl::Engine& e, dl::GameObject& bike) {
  dl::GameObject& cam = e.createObject("ReplayCamera");
  auto& camera = cam.addComponent<dl::Camera>();
  camera.depth = 10;  // over the ride's follow, air and star cameras
  camera.fieldOfView = 55;
  camera.farClipPlane = 600;
  auto& orbit = cam.addComponent<ReplayOrbit>();
  orbit.watch = this;
  orbit.target = bike;
  orbit.yaw = headingOf(bike) + 180 + 35;  // behind the bike, a little to its right
  orbit.place();
  camera_ = cam;
  orbit_ = orbit;

  ui::Kit kit(e);
  dl::GameObject& canvas = kit.canvas("ReplayCanvas", kControlsOrder);
  controls_ = canvas;
  auto& c = canvas.addComponent<ReplayControls>();
  // Clear, but the pointer stops here: the ride's own buttons below take no presses, and a
  // drag over the picture turns the camera.
  kit.panel(canvas, "Cover", Anchor::Stretch, {0, 0}, {0, 0}, {0, 0, 0, 0});
  // The bar under the top banner, between the ride's clock and its VIEW and pause buttons; the
  // state at the bottom, between the dashboard and the riding pads.
  const float top = kSmartBannerHeight + 16;
  dl::GameObject& tag =
      kit.panel(canvas, "Tag", Anchor::Bottom, {-95, 36}, {440, 72}, {0.04f, 0.05f, 0.08f, 0.72f});
  kit.panel(tag, "Dot", Anchor::Left, {26, 0}, {22, 22}, Palette::stop);
  c.status =
      kit.label(tag, "Status", "REPLAY", Anchor::Stretch, {14, 0}, {0, 0}, 38, Palette::text, true);
  c.hint = kit.label(canvas, "Hint", "DRAG, Q/E, R/F OR THE RIGHT STICK TURN THE CAMERA, Z/X ZOOM",
                     Anchor::Top, {0, -(top + 118)}, {960, 44}, 27, {1, 1, 1, 0.9f}, true);
  dl::GameObject& bar =
      kit.panel(canvas, "Bar", Anchor::Top, {0, -top}, {960, 108}, {0.04f, 0.05f, 0.08f, 0.72f});
  c.bar = bar;
  buildBar(kit, bar, c, *this);

  // Skipping to the end, or a replay that failed.
  dl::GameObject& notice =
      kit.panel(canvas, "Notice", Anchor::Center, {0, 0}, {1000, 380}, Palette::panel);
  kit.panel(notice, "Stripe", Anchor::Top, {0, 0}, {1000, 14}, Palette::accent);
  c.message =
      kit.label(notice, "Message", "", Anchor::Top, {0, -60}, {940, 90}, 56, Palette::accent, true);
  c.detail = kit.label(notice, "Detail", "", Anchor::Top, {0, -160}, {940, 80}, 36);
  dl::GameObject& menu = kit.button(notice, "MainMenu", "MAIN MENU", Anchor::Bottom, {0, 40},
                                    {360, 90}, Palette::accent, [this] { toMainMenu(); });
  menu.getComponent<dl::Button>()->isDefault = true;
  menu.getComponent<dl::Button>()->isCancel = true;
  c.notice = notice;
  c.menuButton = menu;
  showState();
}

void ReplayWatch::showState() {
  ReplayControls* c = controls_ ? controls_->getComponent<ReplayControls>() : nullptr;
  if (!c) return;
  const char* pace = speed_ == Speed::Half ? "0.5x" : speed_ == Speed::Double ? "2x" : "1x";
  if (c->status) c->status->text = std::string("REPLAY  ") + (paused_ ? "PAUSED" : pace);
  if (c->pauseLabel) c->pauseLabel->text = paused_ ? "PLAY" : "PAUSE";
  if (c->cameraLabel) c->cameraLabel->text = orbiting_ ? "FOLLOW CAMERA" : "FREE CAMERA";
  if (c->hint) c->hint->gameObject().setActive(orbiting_ && state_ == State::Playing);
  if (c->half) c->half->color = speed_ == Speed::Half ? kOn : kOff;
  if (c->normal) c->normal->color = speed_ == Speed::Normal ? kOn : kOff;
  if (c->twice) c->twice->color = speed_ == Speed::Double ? kOn : kOff;
  if (c->bar) c->bar->setActive(state_ == State::Playing);
  const bool notice = state_ == State::Skipping || state_ == State::Failed;
  if (c->notice) c->notice->setActive(notice);
  if (c->menuButton) c->menuButton->setActive(state_ == State::Failed);
  if (c->message)
    c->message->text = state_ == State::Failed ? "THE REPLAY WENT WRONG" : "BACK TO THE RESULTS";
  if (c->detail)
    c->detail->text = state_ == State::Failed
                          ? "It cannot be shown: " + trouble_ + ".\nNothing of yours was changed."
                          : "";
}

}  // namespace game
