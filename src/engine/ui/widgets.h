#pragma once
// UI elements. Each sits on an object with a RectTransform under a Canvas.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace dl {

// The root of a UI tree. Its own rect is the whole window (in reference units); every
// descendant is laid out inside it. A canvas below another canvas is an ordinary element of
// the outer tree.
class Canvas : public Component {
 public:
  int sortingOrder = 0;  // higher draws on top
  // Keys and a game controller move a focus between its controls (ui_focus.h). On for every
  // canvas; one whose keys belong to the game alone turns it off.
  bool keyboardNavigation = true;
  // Off: no control is focused until an arrow puts the focus on one, and Enter does nothing
  // before that (a question that must not be answered by a key pressed for something else).
  bool preselect = true;

 protected:
  void onEnable() override;
  void onDisable() override;
};

class Image : public Component {
 public:
  Color color = Color::white();
  TexturePtr sprite;  // null: a plain rectangle of `color`
  // Sets the rect's size to the sprite's size in pixels (the anchors are left as they are, so
  // this is the drawn size when both anchors coincide).
  void setNativeSize();
  bool raycastTarget = true;
};

enum class TextAlign { Left, Center, Right };

// One or more lines ('\n') of UTF-8 text, centred vertically in its rect.
class Text : public Component {
 public:
  std::string text;
  Color color = Color::white();
  float fontSize = 40.0f;  // reference-canvas pixels per em
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  // The display face (titles, buttons, figures): tall condensed capitals.
  bool display = false;
  // Labels let the pointer through to whatever lies below unless told otherwise.
  bool raycastTarget = false;
};

class Button : public Component {
 public:
  bool interactable = true;
  // For keys and controllers (ui_focus.h): the focus comes here first on its screen; Escape (a
  // controller's B) presses it while a press could reach it ("back", "no", "close"); false
  // keeps the focus away (a control with a key of its own, such as the ride's pause button).
  bool isDefault = false;
  bool isCancel = false;
  bool focusable = true;
  std::function<void()> onClick;
  void click();  // what a press-and-release on it does (also used by scripts)
};

// An on-screen control held down by the pointer: press and release notifications.
class HoldControl : public Component {
 public:
  std::function<void()> onPress;
  std::function<void()> onRelease;
  bool interactable = true;
  bool held() const { return held_; }
  void press();    // notifies once per hold
  void release();  // notifies only when held

 protected:
  // A control hidden under the finger must not stay pressed.
  void onDisable() override;

 private:
  bool held_ = false;
};

// A horizontal slider: the pointer's x across the slider's rect picks the value.
class Slider : public Component {
 public:
  float minValue = 0.0f, maxValue = 1.0f;
  float value() const { return value_; }
  void setValue(float v);  // clamps, then notifies when it changed
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }
  std::function<void(float)> onValueChanged;
  bool interactable = true;
  // Optional visuals the slider keeps in step with its value: the fill stretches from the left
  // edge to the value, the handle's anchors sit at the value.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  void updateVisuals();

 private:
  float value_ = 0.0f;
};

}  // namespace dl
