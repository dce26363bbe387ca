#pragma once
// Moving between controls without a pointer. On every canvas that navigates by keys (the
// default, Canvas::keyboardNavigation), the arrow keys, WASD, a game controller's stick and
// d-pad move a focus between the buttons and sliders that a click could reach now (a dialog's
// dimmed cover keeps the focus inside the dialog); Enter, Space or the controller's A press the
// focused button; left/right move a focused slider; Escape or the controller's B press the
// reachable button marked isCancel.
//
// The first key shows the focus on the screen's main action (the button marked isDefault, else
// the largest control). While keys are in use the ring follows the screen: when the focused
// control goes away or is covered (a dialog closed or opened, a new screen; Escape or B count as
// keys in use, so the screen they lead to shows the ring), the focus moves to
// the new screen's main action within kFollow, and a press or a held direction is ignored for
// a moment, so a key held for riding does not answer a dialog that just opened. A canvas that
// does not preselect gets no focus until an arrow is pressed, and that arrow starts from the
// middle of its main controls. A direction moves to the nearest control that way, preferring
// one in line with the focused control. The pointer hides the ring again.
#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace dl {

class Component;
class GameObject;
class Input;
class UiLayout;

class UiFocus {
 public:
  static constexpr float kFirstRepeat = 0.45f;  // s a direction is held before it repeats
  static constexpr float kRepeat = 0.14f;       // s between repeats
  static constexpr float kSliderStep = 0.1f;    // of a slider's range per press
  static constexpr float kSettle = 0.25f;       // s a newly shown screen ignores presses
  static constexpr float kFollow = 0.1f;        // s between looks for a new screen

  // What the keys ask of the focus in a frame: a move, a press, or nothing.
  struct Keys {
    Vec2 direction{0, 0};
    bool press = false;
    bool back = false;    // Escape or B
    bool follow = false;  // keys are in use: time to look whether the screen changed
    bool any() const { return press || back || follow || direction != Vec2{0, 0}; }
  };
  // Once per frame: reads the keys (keeping a held direction's repeat timing). Only when it
  // asks for something does the focus need the layout: act() on an up-to-date one. act()
  // returns true when it answered the Escape press (the caller then takes it from the input,
  // so the game does not answer it too).
  Keys read(const Input& input, float realDt);
  bool act(const UiLayout& layout, const Keys& keys);
  // The focused control's object while the ring is shown, else null.
  const GameObject* shownFocus() const;
  Component* focused() const { return focused_.get(); }
  void focus(Component* control);
  void clear();
  // The focused control goes with its scene, but keys stay in use: the next scene's first
  // screen shows the ring on its main action at once.
  void forget() { focused_.reset(); }

 private:
  // The direction asked for this frame (unit, screen space with y down), or zero.
  Vec2 direction(const Input& input, float realDt);

  Ref<Component> focused_;
  bool visible_ = false;  // keys are in use: the ring shows on the focused control
  Vec2 held_{0, 0};
  float heldFor_ = 0.0f, nextRepeat_ = 0.0f;
  double clock_ = 0.0;      // s of real time seen by read()
  double settledAt_ = 0.0;  // presses count from then on
  double lookedAt_ = 0.0;   // the screen was last looked at then
};

}  // namespace dl
