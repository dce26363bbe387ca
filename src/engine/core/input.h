#pragma once
// Input as the frame sees it. Sources (the window's event pump, a script, the autopilot) write
// into the state between frames; the engine calls beginFrame() at the start of every frame, which
// turns what happened since the last frame into "went down / went up this frame" and smooths
// the named axes the way a keyboard axis feels right (snap back on reversal).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace dl {

enum class Key : int {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  PageUp,
  PageDown,
  Count
};

// "g", "space", "left shift", "up", "escape", "f11" ... (lower case); Key::None if unknown.
Key keyFromName(const std::string& name);
std::string keyName(Key key);

// The mouse's id among the pointers; fingers carry the platform's ids.
inline constexpr int64_t kMousePointer = -1;

struct PointerState {
  int64_t id = kMousePointer;
  Vec2 position{0, 0};  // window pixels, origin top-left
  bool held = false;
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame
};

// One frame of what game code reads from the keys and the two riding axes, as a recording of a
// ride keeps it: every key's state, the axes' analogue values (a stick, an on-screen control,
// the autopilot) and the keys' smoothed share of them.
struct KeyFrame {
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> held{}, down{}, up{};
  float vertical = 0, horizontal = 0;          // analogue
  float keysVertical = 0, keysHorizontal = 0;  // the keys', smoothed
};

class Input {
 public:
  // Between frames: what the sources report.
  void pressKey(Key key);
  void releaseKey(Key key);
  void setPointer(Vec2 position, bool held);  // the mouse
  // A finger on a touch screen, by the platform's id: several can be down at once (throttle
  // and steering together).
  void setTouch(int64_t id, Vec2 position, bool held);
  // An analogue value from a game controller or an on-screen control, added to the keyboard's;
  // "Jump" held from a controller counts as the space key.
  void setAxisOverride(const std::string& axis, float value) {
    if (value != 0) used(Source::Keys, true);
    overrides_[axis] = value;
  }
  void setButtonOverride(const std::string& button, bool held);
  void releaseAll();

  // Called by the engine at the start of each frame with the frame's real time.
  void beginFrame(float realDt);

  // What game code reads during the frame.
  float axis(const std::string& name) const;     // "Horizontal", "Vertical": -1..1
  float axisRaw(const std::string& name) const;  // -1, 0 or 1 from keys, plus overrides
  bool button(const std::string& name) const;    // "Jump"
  bool buttonDown(const std::string& name) const;
  bool key(Key k) const { return held_[idx(k)]; }
  bool keyDown(Key k) const { return down_[idx(k)]; }
  bool keyUp(Key k) const { return up_[idx(k)]; }
  bool key(const std::string& name) const { return key(keyFromName(name)); }
  bool keyDown(const std::string& name) const { return keyDown(keyFromName(name)); }
  bool anyKeyDown() const;
  // A key press that something has answered (the UI pressing a dialog's back button on
  // Escape) no longer reads as down for the rest of the frame, so nothing answers it twice.
  // The key stays held.
  void takeKeyDown(Key k) { down_[idx(k)] = false; }

  // What the player used last. A game controller counts as keys; the mouse counts when it moves
  // or is pressed. The cursor and the on-screen pads follow it.
  enum class Source { None, Keys, Mouse, Touch };
  Source lastSource() const { return lastSource_; }
  // The same, counting presses only (a mouse that merely moves leaves it).
  Source lastPress() const { return lastPress_; }
  const PointerState& pointer() const { return pointer_; }  // the mouse
  // Every pointer of this frame: the mouse first, then each finger that is down or went up.
  const std::vector<PointerState>& pointers() const { return pointers_; }

  // --- recording and playing back a ride
  // This frame's keys and axes (call after beginFrame).
  KeyFrame keyFrame() const;
  // While a source is set, each beginFrame takes the frame's keys and axes from it (when it
  // returns true) instead of from the sources above; what the sources report goes on being
  // tracked and reads through live(), for the UI and whoever watches the playback.
  void setPlayback(std::function<bool(KeyFrame&)> source);
  bool playingBack() const { return static_cast<bool>(playback_); }
  const Input& live() const { return live_ ? *live_ : *this; }

 private:
  float keyAxis(const std::string& name) const;
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);

  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::array<bool, kKeys> pendingHeld_{}, pendingDown_{}, pendingUp_{};
  PointerState pointer_;
  Vec2 pendingPointerPos_{0, 0};
  bool pendingPointerHeld_ = false, pendingPointerDown_ = false, pendingPointerUp_ = false;
  struct PendingTouch {
    Vec2 position{0, 0};
    bool held = false, down = false, up = false;
  };
  std::map<int64_t, PendingTouch> pendingTouches_;
  std::vector<PointerState> pointers_;
  std::map<std::string, float> overrides_;
  float horizontal_ = 0, vertical_ = 0;
  Source lastSource_ = Source::None, lastPress_ = Source::None;
  void used(Source s, bool press) {
    lastSource_ = s;
    if (press) lastPress_ = s;
  }

  void applyPlayback();
  std::function<bool(KeyFrame&)> playback_;
  std::shared_ptr<Input> live_;  // the sources' own frame while playing back
  std::map<std::string, float> liveOverrides_;
  float liveHorizontal_ = 0, liveVertical_ = 0;
};

}  // namespace dl
