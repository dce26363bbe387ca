/*
 * Collects what input sources report between frames and turns it into one steady picture that game
 * code reads for the whole frame. Sources write the pending state through pressKey, setPointer and
 * setTouch; beginFrame copies it into the frame's state, clears the pending edges and eases the
 * key axes. The queries read the frame's state, so a report made mid-frame shows in the next one.
 * During playback a recorded KeyFrame then replaces the keys and axes, while pointers stay the
 * sources' own and live() gives the frame as it stood before the replacement.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <cctype>

#include "engine/math/mathf.h"

namespace dl {
namespace {

// Indexed by Key, so the entries must keep the enum's order. The assert below checks only their
// number, not that each name sits at its key.
const char* const kNames[] = {
    "none",       "a",           "b",         "c",          "d",        "e",         "f",
    "g",          "h",           "i",         "j",          "k",        "l",         "m",
    "n",          "o",           "p",         "q",          "r",        "s",         "t",
    "u",          "v",           "w",         "x",          "y",        "z",         "0",
    "1",          "2",           "3",         "4",          "5",        "6",         "7",
    "8",          "9",           "space",     "return",     "escape",   "tab",       "backspace",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "up",
    "down",       "left",        "right",     "f1",         "f2",       "f3",        "f4",
    "f5",         "f6",          "f7",        "f8",         "f9",       "f10",       "f11",
    "f12",        "page up",     "page down"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Key::Count));

// Keyboard axes ease toward their target like a stick: 3 units per second, snapping through 0.
constexpr float kAxisSensitivity = 3.0f;

// One easing step for a key axis. At 60 frames a second a step is 3 / 60 = 0.05, so 0 to 1 takes
// about 20 frames. Reversing from 0.6 toward -1 with dt 0.02 drops to 0 and gives -0.06 in the
// same step; letting go (target 0) eases back without the snap.
float smooth(float current, float target, float dt) {
  if (target != 0.0f && Mathf::Sign(target) != Mathf::Sign(current) && current != 0.0f)
    current = 0.0f;  // reversing snaps
  return Mathf::MoveTowards(current, target, kAxisSensitivity * dt);
}

}  // namespace

Key keyFromName(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "enter") lower = "return";
  if (lower == "esc") lower = "escape";
  for (size_t i = 1; i < static_cast<size_t>(Key::Count); ++i)
    if (lower == kNames[i]) return static_cast<Key>(i);
  return Key::None;
}

std::string keyName(Key key) {
  return kNames[static_cast<size_t>(key)];
}

void Input::pressKey(Key k) {
  used(Source::Keys, true);
  // Only the change from up to down makes an edge, so repeated presses of a held key give one
  // "down".
  if (!pendingHeld_[idx(k)]) pendingDown_[idx(k)] = true;
  pendingHeld_[idx(k)] = true;
}

void Input::releaseKey(Key k) {
  // A key that isn't held gives no "up", which lets releaseAll call this for every key. The
  // pending "down" stays, so a press and release between two frames reads as held, down and up in
  // the next frame.
  if (pendingHeld_[idx(k)]) pendingUp_[idx(k)] = true;
  pendingHeld_[idx(k)] = false;
}

void Input::setPointer(Vec2 position, bool held) {
  // An unchanged report, or a release in place, leaves the last source alone; only a fresh press
  // counts as a press.
  if (position != pendingPointerPos_ || (held && !pendingPointerHeld_))
    used(Source::Mouse, held && !pendingPointerHeld_);
  pendingPointerPos_ = position;
  if (held && !pendingPointerHeld_) pendingPointerDown_ = true;
  if (!held && pendingPointerHeld_) pendingPointerUp_ = true;
  pendingPointerHeld_ = held;
}

void Input::setTouch(int64_t id, Vec2 position, bool held) {
  if (held) used(Source::Touch, true);
  PendingTouch& t = pendingTouches_[id];
  t.position = position;
  if (held && !t.held) t.down = true;
  if (!held && t.held) t.up = true;
  t.held = held;
}

void Input::setButtonOverride(const std::string& button, bool held) {
  // The only named button is "Jump", which is the space key.
  if (button != "Jump") return;
  held ? pressKey(Key::Space) : releaseKey(Key::Space);
}

void Input::releaseAll() {
  for (size_t i = 0; i < kKeys; ++i)
    releaseKey(static_cast<Key>(i));
  overrides_.clear();
  setPointer(pendingPointerPos_, false);
  // The ids are already in the map, so setTouch adds no entry while the loop walks it. The next
  // beginFrame reports each finger's "up" and erases it.
  for (auto& [id, touch] : pendingTouches_)
    setTouch(id, touch.position, false);
}

void Input::beginFrame(float realDt) {
  if (playback_) {
    // Back to the sources' own axes before they are stepped; the played-back ones replace
    // them again below.
    overrides_ = liveOverrides_;
    horizontal_ = liveHorizontal_;
    vertical_ = liveVertical_;
  }
  for (size_t i = 0; i < kKeys; ++i) {
    held_[i] = pendingHeld_[i] || pendingDown_[i];  // a tap between frames still counts as held
    down_[i] = pendingDown_[i];
    up_[i] = pendingUp_[i];
    pendingDown_[i] = pendingUp_[i] = false;
  }
  pointer_.position = pendingPointerPos_;
  pointer_.held = pendingPointerHeld_ || pendingPointerDown_;
  pointer_.down = pendingPointerDown_;
  pointer_.up = pendingPointerUp_;
  pendingPointerDown_ = pendingPointerUp_ = false;
  pointers_.assign(1, pointer_);
  for (auto it = pendingTouches_.begin(); it != pendingTouches_.end();) {
    PendingTouch& t = it->second;
    pointers_.push_back({it->first, t.position, t.held || t.down, t.down, t.up});
    t.down = t.up = false;
    // A finger that has gone up is reported once more, with its "up", then forgotten.
    if (!t.held)
      it = pendingTouches_.erase(it);
    else
      ++it;
  }
  // keyAxis reads held_, so the axes are stepped after the key loop above.
  horizontal_ = smooth(horizontal_, keyAxis("Horizontal"), realDt);
  vertical_ = smooth(vertical_, keyAxis("Vertical"), realDt);
  if (playback_) applyPlayback();
}

KeyFrame Input::keyFrame() const {
  KeyFrame f;
  f.held = held_;
  f.down = down_;
  f.up = up_;
  auto analogue = [this](const char* name) {
    auto it = overrides_.find(name);
    return it != overrides_.end() ? it->second : 0.0f;
  };
  f.vertical = analogue("Vertical");
  f.horizontal = analogue("Horizontal");
  f.keysVertical = vertical_;
  f.keysHorizontal = horizontal_;
  return f;
}

void Input::setPlayback(std::function<bool(KeyFrame&)> source) {
  if (!source) {
    if (playback_) {
      overrides_ = liveOverrides_;
      horizontal_ = liveHorizontal_;
      vertical_ = liveVertical_;
    }
    playback_ = nullptr;
    live_.reset();
    return;
  }
  // Saved only when playback begins. When one source replaces another, the current axes are the
  // recorded ones and would overwrite the sources' own.
  if (!playback_) {
    liveOverrides_ = overrides_;
    liveHorizontal_ = horizontal_;
    liveVertical_ = vertical_;
  }
  playback_ = std::move(source);
}

void Input::applyPlayback() {
  liveOverrides_ = overrides_;
  liveHorizontal_ = horizontal_;
  liveVertical_ = vertical_;
  // A new snapshot each frame, taken before the recorded values go in; a reference from live()
  // therefore shouldn't be kept past the next beginFrame.
  auto copy = std::make_shared<Input>();
  copy->held_ = held_;
  copy->down_ = down_;
  copy->up_ = up_;
  copy->pointer_ = pointer_;
  copy->pointers_ = pointers_;
  copy->overrides_ = overrides_;
  copy->horizontal_ = horizontal_;
  copy->vertical_ = vertical_;
  copy->lastSource_ = lastSource_;
  copy->lastPress_ = lastPress_;
  live_ = std::move(copy);
  KeyFrame f;
  // With no recorded frame, the sources' own keys and axes stand for this frame.
  if (!playback_(f)) return;
  // Game code reads the recorded frame: the keys, the analogue axes and the keys' smoothed
  // axes as they were.
  held_ = f.held;
  down_ = f.down;
  up_ = f.up;
  overrides_.clear();
  overrides_["Vertical"] = f.vertical;
  overrides_["Horizontal"] = f.horizontal;
  vertical_ = f.keysVertical;
  horizontal_ = f.keysHorizontal;
}

float Input::keyAxis(const std::string& name) const {
  auto pair = [this](Key plus, Key plus2, Key minus, Key minus2) {
    // Opposite keys cancel: D with the left arrow gives 1 - 1 = 0, while D with the right arrow is
    // still 1.
    return (key(plus) || key(plus2) ? 1.0f : 0.0f) - (key(minus) || key(minus2) ? 1.0f : 0.0f);
  };
  if (name == "Horizontal") return pair(Key::RightArrow, Key::D, Key::LeftArrow, Key::A);
  if (name == "Vertical") return pair(Key::UpArrow, Key::W, Key::DownArrow, Key::S);
  return 0.0f;
}

float Input::axisRaw(const std::string& name) const {
  float v = keyAxis(name);
  auto it = overrides_.find(name);
  // The override adds to the keys before the clamp: -1 from the keys and 0.4 from a stick give
  // -0.6.
  if (it != overrides_.end()) v += it->second;
  return Mathf::Clamp(v, -1.0f, 1.0f);
}

float Input::axis(const std::string& name) const {
  // Keys are smoothed; analogue overrides pass straight through.
  auto it = overrides_.find(name);
  float analogue = it != overrides_.end() ? it->second : 0.0f;
  float keys = name == "Horizontal" ? horizontal_ : name == "Vertical" ? vertical_ : 0.0f;
  return Mathf::Clamp(keys + analogue, -1.0f, 1.0f);
}

bool Input::button(const std::string& name) const {
  return name == "Jump" && key(Key::Space);
}

bool Input::buttonDown(const std::string& name) const {
  return name == "Jump" && keyDown(Key::Space);
}

// Mouse and finger presses count too. A key press consumed by takeKeyDown no longer does.
bool Input::anyKeyDown() const {
  return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }) ||
         std::any_of(pointers_.begin(), pointers_.end(),
                     [](const PointerState& p) { return p.down; }) ||
         pointer_.down;
}

}  // namespace dl
