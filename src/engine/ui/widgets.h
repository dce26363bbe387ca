#pragma once
// UI elements. Each sits on an object with a RectTransform under a Canvas.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/render/texture.h"

namespace dl {

class Canvas : public Component {
 public:
  int sortingOrder = 0;  // higher draws on top
};

class Image : public Component {
 public:
  Color color = Color::white();
  TexturePtr sprite;  // null: a plain rectangle of `color`
  // Sets the rect's size to the sprite's size in pixels.
  void setNativeSize();
  bool raycastTarget = true;
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  Color color = Color::white();
  float fontSize = 40.0f;  // reference-canvas pixels
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
};

class Button : public Component {
 public:
  bool interactable = true;
  std::function<void()> onClick;
  void click();  // what a press-and-release on it does (also used by scripts)
};

// An on-screen control held down by the pointer: press and release notifications.
class HoldControl : public Component {
 public:
  std::function<void()> onPress;
  std::function<void()> onRelease;
  bool held() const { return held_; }
  void press();
  void release();

 private:
  bool held_ = false;
};

class Slider : public Component {
 public:
  float minValue = 0.0f, maxValue = 1.0f;
  float value() const { return value_; }
  void setValue(float v);  // clamps, then notifies when it changed
  std::function<void(float)> onValueChanged;
  bool interactable = true;

 private:
  float value_ = 0.0f;
};

}  // namespace dl
