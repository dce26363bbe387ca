#pragma once
// Turns a laid-out UI into quads: every element's picture, then its text, in hierarchy order.
// Controls tint what they hold: a control that is not interactable draws dimmed, a pressed
// one darker.
#include <vector>

#include "engine/ui/text_shaping.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_geometry.h"

namespace dl {

class FontSet;
class GameObject;
class GlyphAtlas;
class UiLayout;
struct UiNode;

inline constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
inline constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
inline constexpr Color kFocusRing{1.0f, 0.93f, 0.45f, 1.0f};

class UiBatchBuilder {
 public:
  // `focused`, when given, gets a ring drawn around it over everything.
  void build(const UiLayout& layout, FontSet& fonts, GlyphAtlas& atlas,
             const std::vector<const GameObject*>& pressed, UiBatch& out,
             const GameObject* focused = nullptr);

 private:
  void buildOnce(const UiLayout& layout, FontSet& fonts, GlyphAtlas& atlas,
                 const std::vector<const GameObject*>& pressed, UiBatch& out,
                 const GameObject* focused);
  void addRing(const UiRect& rect, float scale, GlyphAtlas& atlas, UiBatch& out);
  void addText(const UiNode& node, const Color& tint, FontSet& fonts, GlyphAtlas& atlas,
               UiBatch& out);

  std::vector<Color> tints_;
  ShapedText shaped_;
  bool atlasFull_ = false;
};

}  // namespace dl
