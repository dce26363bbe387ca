#pragma once
// Small builders for the game's screens: panels, labels, buttons and hold controls on the
// 1920×1080 reference canvas, in one consistent look (rounded-feeling dark panels, bright
// accent buttons, white text with a bold face for headings).
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/vec.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace dl {
class Engine;
}

namespace game::ui {

// Where a rect hangs in its parent: the anchor point and the pivot are the same point.
enum class Anchor {
  Center,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  Stretch
};

struct Palette {
  // Dialog panels are opaque: what lies behind them never shows through their text.
  static constexpr dl::Color panel{0.07f, 0.08f, 0.1f, 1.0f};
  static constexpr dl::Color cover{0.03f, 0.03f, 0.04f, 1.0f};
  static constexpr dl::Color dim{0, 0, 0, 0.55f};
  static constexpr dl::Color accent{1.0f, 0.55f, 0.05f, 1.0f};  // orange
  static constexpr dl::Color go{0.2f, 0.75f, 0.25f, 1.0f};      // green
  static constexpr dl::Color stop{0.85f, 0.2f, 0.15f, 1.0f};    // red
  static constexpr dl::Color neutral{0.3f, 0.33f, 0.38f, 1.0f};
  // On-screen riding controls: dark glass, so their white labels read over a white ramp as
  // over the sky.
  static constexpr dl::Color control{0.04f, 0.05f, 0.08f, 0.5f};
  static constexpr dl::Color gold{1.0f, 0.82f, 0.2f, 1.0f};
  static constexpr dl::Color text{1, 1, 1, 1};
};

// A text made to fit a box of reference units: broken at spaces into lines no wider than the box,
// and set smaller only as far as a word or the lines' height still need it.
struct TextFit {
  std::string text;
  float fontSize;
};
TextFit fitText(const std::string& text, float fontSize, bool bold, dl::Vec2 box,
                bool display = false);

class Kit {
 public:
  explicit Kit(dl::Engine& engine) : engine_(engine) {}

  dl::GameObject& canvas(const std::string& name, int sortingOrder);
  // A rectangle at `position` (canvas units from the anchor) of `size`; Stretch fills the parent.
  dl::GameObject& rect(dl::GameObject& parent, const std::string& name, Anchor anchor,
                       dl::Vec2 position, dl::Vec2 size);
  dl::GameObject& panel(dl::GameObject& parent, const std::string& name, Anchor anchor,
                        dl::Vec2 position, dl::Vec2 size, dl::Color color = Palette::panel);
  // Fits its text to `size` (fitText) unless it is stretched over its parent.
  dl::Text& label(dl::GameObject& parent, const std::string& name, const std::string& text,
                  Anchor anchor, dl::Vec2 position, dl::Vec2 size, float fontSize,
                  dl::Color color = Palette::text, bool bold = false,
                  dl::TextAlign align = dl::TextAlign::Center);
  // A label in the display face: titles, figures (coins, times, speed).
  dl::Text& heading(dl::GameObject& parent, const std::string& name, const std::string& text,
                    Anchor anchor, dl::Vec2 position, dl::Vec2 size, float fontSize,
                    dl::Color color = Palette::text, dl::TextAlign align = dl::TextAlign::Center);
  // Buttons and hold controls label themselves in the display face.
  dl::GameObject& button(dl::GameObject& parent, const std::string& name, const std::string& text,
                         Anchor anchor, dl::Vec2 position, dl::Vec2 size, dl::Color color,
                         std::function<void()> onClick);
  dl::GameObject& hold(dl::GameObject& parent, const std::string& name, const std::string& text,
                       Anchor anchor, dl::Vec2 position, dl::Vec2 size,
                       std::function<void()> onPress, std::function<void()> onRelease);

 private:
  dl::Text& styled(dl::GameObject& parent, const std::string& name, const std::string& text,
                   Anchor anchor, dl::Vec2 position, dl::Vec2 size, float fontSize, dl::Color color,
                   bool bold, bool display, dl::TextAlign align);
  dl::Engine& engine_;
};

}  // namespace game::ui
