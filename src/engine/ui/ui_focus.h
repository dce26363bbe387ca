#pragma once
// Moving between controls without a pointer: on canvases that ask for it (Canvas::
// keyboardNavigation), the arrow keys, WASD, a game controller's stick and d-pad move a focus
// between the buttons and sliders that a click could reach now (a dialog's dimmed cover keeps
// the focus inside the dialog), Enter, Space or the controller's A press the focused button,
// and left/right move a focused slider. The first move focuses the largest control on screen
// (the screen's main action). The focus ring is drawn only while the keys are in use; the
// pointer hides it again.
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

  // What the keys ask of the focus in a frame: a move, a press, or nothing.
  struct Keys {
    Vec2 direction{0, 0};
    bool press = false;
    bool any() const { return press || direction != Vec2{0, 0}; }
  };
  // Once per frame: reads the keys (keeping a held direction's repeat timing). Only when it
  // asks for something does the focus need the layout: act() on an up-to-date one.
  Keys read(const Input& input, float realDt);
  void act(const UiLayout& layout, const Keys& keys);
  // The focused control's object while the ring is shown, else null.
  const GameObject* shownFocus() const;
  Component* focused() const { return focused_.get(); }
  void focus(Component* control);
  void clear();

 private:
  // The direction asked for this frame (unit, screen space with y down), or zero.
  Vec2 direction(const Input& input, float realDt);
  void move(const UiLayout& layout, Vec2 dir);

  Ref<Component> focused_;
  bool visible_ = false;
  Vec2 held_{0, 0};
  float heldFor_ = 0.0f, nextRepeat_ = 0.0f;
};

}  // namespace dl
