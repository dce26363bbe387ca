/*
 * Builds canvases, rects, panels, texts, buttons and hold controls as game objects with their
 * components attached. The larger pieces rest on the smaller: a button or hold control is a panel
 * with a heading on it, a panel is a rect with an image, and label and heading both go through
 * styled. Text is measured once, while it is being built, and its line breaks and font size are
 * settled then. Nothing here fits it again when the text or the box changes later.
 */
#include "game/ui/ui_kit.h"

#include <algorithm>

#include "engine/core/engine_services.h"
#include "engine/ui/text_shaping.h"

namespace game::ui {
namespace {

// Fractions of the parent's width and height, with y counting upward, so Top is y = 1. rect() sets
// the two anchors of Stretch itself and does not ask for its point here.
dl::Vec2 anchorPoint(Anchor a) {
  switch (a) {
    case Anchor::Center:
      return {0.5f, 0.5f};
    case Anchor::Top:
      return {0.5f, 1.0f};
    case Anchor::Bottom:
      return {0.5f, 0.0f};
    case Anchor::Left:
      return {0.0f, 0.5f};
    case Anchor::Right:
      return {1.0f, 0.5f};
    case Anchor::TopLeft:
      return {0.0f, 1.0f};
    case Anchor::TopRight:
      return {1.0f, 1.0f};
    case Anchor::BottomLeft:
      return {0.0f, 0.0f};
    case Anchor::BottomRight:
      return {1.0f, 0.0f};
    case Anchor::Stretch:
      return {0.5f, 0.5f};
  }
  return {0.5f, 0.5f};
}

// A button label's size (display face) that fills `fill` of the box's height yet keeps the text
// within 85 % of its width.
float fittingFontSize(const std::string& text, dl::Vec2 box, float fill) {
  // Starts from the height and shrinks in proportion if the text is too wide. For a 200 by 80 box
  // and fill 0.5 the size is 40 and the width limit 170; a text 340 wide at 40 is set at 20. An
  // empty text has no width, so the division is not reached.
  float size = box.y * fill;
  float width = dl::measureText(text, size, true, true).x;
  return width > box.x * 0.85f ? size * box.x * 0.85f / width : size;
}

// Breaks `text` at spaces into lines no wider than `width` at `fontSize`; a line that has
// a '\n' of its own keeps it.
std::string wrapped(const std::string& text, float fontSize, bool bold, bool display, float width) {
  std::string out, line;
  auto flush = [&] {
    // The break goes in before a line, not after it, so the last line gets no '\n' behind it.
    if (!out.empty()) out += '\n';
    out += line;
    line.clear();
  };
  size_t start = 0;
  // With <= a text that ends in '\n' gets one more pass with an empty word, and the final flush
  // then keeps that last break.
  while (start <= text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    std::string tried = line.empty() ? word : line + " " + word;
    // A word that starts a line is taken whatever its width, since words are not split. The result
    // can therefore be wider than `width`, and fitText makes up for that with a smaller size.
    if (!line.empty() && dl::measureText(tried, fontSize, bold, display).x > width)
      flush(), line = word;
    else
      line = tried;
    if (end < text.size() && text[end] == '\n') flush();
    start = end + 1;
  }
  flush();
  return out;
}

}  // namespace

// Tries the asked size first, with line breaks if needed, and shrinks only when the broken text
// still overruns the box. The returned size is never above the one asked for.
TextFit fitText(const std::string& text, float fontSize, bool bold, dl::Vec2 box, bool display) {
  TextFit fit{text, fontSize};
  if (box.x <= 0 || box.y <= 0) return fit;  // sized by its parent: nothing to go by
  if (dl::measureText(text, fontSize, bold, display).x > box.x)
    fit.text = wrapped(text, fontSize, bold, display, box.x);
  // Still too wide (one long word) or too tall (many lines): the whole text at a smaller size.
  dl::Vec2 size = dl::measureText(fit.text, fontSize, bold, display);
  // The lower bound of 1 keeps a text that measures nothing from dividing by zero. A 300 by 60 box
  // and lines measuring 240 by 120 give min(1, 1.25, 0.5) = 0.5.
  float k = std::min({1.0f, box.x / std::max(size.x, 1.0f), box.y / std::max(size.y, 1.0f)});
  if (k < 1.0f) {
    // Breaks the original text again, not fit.text: at the smaller size more words go on a line,
    // and the breaks of the first pass would otherwise stay.
    fit.text = wrapped(text, fontSize * k, bold, display, box.x);
    fit.fontSize = fontSize * k;
    size = dl::measureText(fit.text, fit.fontSize, bold, display);
    // The new breaks can differ from those k was worked out from, so they are measured and, if
    // they still overrun, scaled down once more.
    fit.fontSize *= std::min({1.0f, box.x / size.x, box.y / size.y});
  }
  return fit;
}

// A root object without a parent. Anchors at opposite corners and a zero sizeDelta make its rect
// cover the full area.
dl::GameObject& Kit::canvas(const std::string& name, int sortingOrder) {
  dl::GameObject& o = createObject(engine_, name);
  o.addComponent<dl::Canvas>().sortingOrder = sortingOrder;
  auto& r = o.addComponent<dl::RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  return o;
}

// With Stretch, `size` is a difference from the parent's size: {-40, -40} makes the rect 40 units
// smaller each way. With the other anchors it is the rect's own size.
dl::GameObject& Kit::rect(dl::GameObject& parent, const std::string& name, Anchor anchor,
                          dl::Vec2 position, dl::Vec2 size) {
  dl::GameObject& o = createObject(engine_, name, &parent.transform());
  auto& r = o.addComponent<dl::RectTransform>();
  if (anchor == Anchor::Stretch) {
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = size;  // inset (negative) or outset from the parent's edges
  } else {
    // Sharing one point makes `position` the gap between matching edges: TopRight at {-20, -20}
    // lies 20 units inside the parent's top and right edges.
    r.anchorMin = r.anchorMax = r.pivot = anchorPoint(anchor);
    r.sizeDelta = size;
  }
  r.anchoredPosition = position;
  return o;
}

dl::GameObject& Kit::panel(dl::GameObject& parent, const std::string& name, Anchor anchor,
                           dl::Vec2 position, dl::Vec2 size, dl::Color color) {
  dl::GameObject& o = rect(parent, name, anchor, position, size);
  o.addComponent<dl::Image>().color = color;
  return o;
}

dl::Text& Kit::label(dl::GameObject& parent, const std::string& name, const std::string& text,
                     Anchor anchor, dl::Vec2 position, dl::Vec2 size, float fontSize,
                     dl::Color color, bool bold, dl::TextAlign align) {
  return styled(parent, name, text, anchor, position, size, fontSize, color, bold, false, align);
}

dl::Text& Kit::heading(dl::GameObject& parent, const std::string& name, const std::string& text,
                       Anchor anchor, dl::Vec2 position, dl::Vec2 size, float fontSize,
                       dl::Color color, dl::TextAlign align) {
  return styled(parent, name, text, anchor, position, size, fontSize, color, true, true, align);
}

// Under Stretch `size` is an inset and not a box, so the text is left unbroken at the size asked
// for.
dl::Text& Kit::styled(dl::GameObject& parent, const std::string& name, const std::string& text,
                      Anchor anchor, dl::Vec2 position, dl::Vec2 size, float fontSize,
                      dl::Color color, bool bold, bool display, dl::TextAlign align) {
  dl::GameObject& o = rect(parent, name, anchor, position, size);
  auto& t = o.addComponent<dl::Text>();
  // The text keeps within its box: wrapped at spaces, and smaller only when that is not enough.
  TextFit fit = anchor == Anchor::Stretch ? TextFit{text, fontSize}
                                          : fitText(text, fontSize, bold, size, display);
  // May hold line breaks the caller did not pass in.
  t.text = fit.text;
  t.fontSize = fit.fontSize;
  t.color = color;
  t.bold = bold;
  t.display = display;
  t.alignment = align;
  return t;
}

// The label is stretched, so styled does not fit it; its font size is worked out here from the
// button instead. `size` must therefore be the button's real size, not an inset.
dl::GameObject& Kit::button(dl::GameObject& parent, const std::string& name,
                            const std::string& text, Anchor anchor, dl::Vec2 position,
                            dl::Vec2 size, dl::Color color, std::function<void()> onClick) {
  dl::GameObject& o = panel(parent, name, anchor, position, size, color);
  o.addComponent<dl::Button>().onClick = std::move(onClick);
  heading(o, "Label", text, Anchor::Stretch, {0, 0}, {0, 0}, fittingFontSize(text, size, 0.5f),
          Palette::text);
  return o;
}

// Sized like a button's label but slightly smaller: a control 160 high starts from 76.8 before the
// width limit applies.
dl::GameObject& Kit::hold(dl::GameObject& parent, const std::string& name, const std::string& text,
                          Anchor anchor, dl::Vec2 position, dl::Vec2 size,
                          std::function<void()> onPress, std::function<void()> onRelease) {
  dl::GameObject& o = panel(parent, name, anchor, position, size, Palette::control);
  auto& h = o.addComponent<dl::HoldControl>();
  h.onPress = std::move(onPress);
  h.onRelease = std::move(onRelease);
  heading(o, "Label", text, Anchor::Stretch, {0, 0}, {0, 0}, fittingFontSize(text, size, 0.48f),
          {1, 1, 1, 0.85f});
  return o;
}

}  // namespace game::ui
