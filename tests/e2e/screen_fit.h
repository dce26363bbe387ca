#pragma once
// Checks that a screen's pieces fit at one window size: every text's drawn box lies inside the
// panel it is printed on, no two texts run into each other, no text lies under a control it is
// not part of or under an opaque panel drawn after it, and no two pressable controls overlap. The
// screen is judged as it is built, shown or not (inactive parts are laid out all the same).
// Siblings that fill the same rect are pages of one place (a bike's stats, BUY or SELECT, the rate
// dialog's question and its thanks) and are never shown together, so what lies on one is not
// compared with what lies on the other; nor is a text with its own shadow.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace dl::test {

inline bool overlaps(const UiRect& a, const UiRect& b, float by = 0.5f) {
  return a.min.x + by < b.max().x && b.min.x + by < a.max().x && a.min.y + by < b.max().y &&
         b.min.y + by < a.max().y;
}

inline bool inside(const UiRect& inner, const UiRect& outer, float slack = 0.5f) {
  return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
         inner.max().x <= outer.max().x + slack && inner.max().y <= outer.max().y + slack;
}

inline std::string box(const UiRect& r) {
  auto f = [](float v) { return std::to_string(static_cast<int>(v)); };
  return "[" + f(r.min.x) + "," + f(r.min.y) + " - " + f(r.max().x) + "," + f(r.max().y) + "]";
}

class ScreenFit {
 public:
  explicit ScreenFit(UiSystem& ui) : ui_(ui) {}

  // The misfits of the screen below `root`, one line each (empty: it fits).
  std::vector<std::string> misfits(GameObject& root) {
    texts_.clear();
    controls_.clear();
    panels_.clear();
    textOrder_.clear();
    out_.clear();
    const UiRect window{{0, 0}, ui_.scale().screenSize};
    chain_.clear();
    visit(root.transform(), root.name(), window, "window", -1);
    compare();
    return out_;
  }

  // The box the text's glyphs fill on the screen: its measured size (scaled as its parents are),
  // centred vertically in its rect and placed along x as it is aligned.
  UiRect drawnBox(GameObject& o, const Text& t) {
    const UiRect r = ui_.rectOf(o);
    const Vec2 size = ui_.measureText(t.text, t.fontSize, t.bold, t.display) * ui_.scale().factor *
                      o.transform().lossyScale().x;
    float x = t.alignment == TextAlign::Left    ? r.min.x
              : t.alignment == TextAlign::Right ? r.max().x - size.x
                                                : r.center().x - 0.5f * size.x;
    return {{x, r.center().y - 0.5f * size.y}, size};
  }

 private:
  struct Drawn {
    std::string path;
    UiRect box;
    int control;                     // index of the control it is part of, or -1
    std::vector<GameObject*> chain;  // from the screen down to the object
    std::string text;
  };

  // On pages of one place: their chains part at two siblings of the same rect.
  bool alternatives(const Drawn& a, const Drawn& b) {
    size_t i = 0;
    while (i < a.chain.size() && i < b.chain.size() && a.chain[i] == b.chain[i])
      ++i;
    if (i == a.chain.size() || i == b.chain.size()) return false;  // one holds the other
    const UiRect ra = ui_.rectOf(*a.chain[i]), rb = ui_.rectOf(*b.chain[i]);
    return glm::length(ra.min - rb.min) < 0.5f && glm::length(ra.size - rb.size) < 0.5f;
  }

  static bool pressable(GameObject& o) {
    return o.getComponent<Button>() || o.getComponent<HoldControl>() || o.getComponent<Slider>();
  }

  // A control's whole drawn area: a slider's handle stands out of its track.
  UiRect controlArea(GameObject& o) {
    UiRect r = ui_.rectOf(o);
    if (Slider* s = o.getComponent<Slider>(); s && s->handleRect) {
      for (float v : {0.0f, 1.0f}) {
        const float keep = s->normalizedValue();
        s->setValueWithoutNotify(s->minValue + (s->maxValue - s->minValue) * v);
        s->updateVisuals();
        const UiRect h = ui_.rectOf(s->handleRect->gameObject());
        s->setValueWithoutNotify(s->minValue + (s->maxValue - s->minValue) * keep);
        s->updateVisuals();
        const Vec2 lo = glm::min(r.min, h.min), hi = glm::max(r.max(), h.max());
        r = {lo, hi - lo};
      }
    }
    return r;
  }

  void visit(Transform& t, const std::string& path, UiRect panel, std::string panelPath,
             int control) {
    GameObject& o = t.gameObject();
    chain_.push_back(&o);
    if (Image* image = o.getComponent<Image>(); image && image->color.a > 0.5f) {
      panel = ui_.rectOf(o);
      panelPath = path;
      // A dialog's dimming cover (0.55) is meant to lie over the screen below it.
      if (image->color.a > 0.6f) panels_.push_back({path, panel, -1, chain_, ""});
    }
    if (pressable(o)) {
      control = static_cast<int>(controls_.size());
      controls_.push_back({path, controlArea(o), -1, chain_, ""});
    }
    if (Text* text = o.getComponent<Text>(); text && !text->text.empty()) {
      const UiRect drawn = drawnBox(o, *text);
      if (!inside(drawn, panel))
        out_.push_back(path + " \"" + text->text + "\" " + box(drawn) + " leaves " + panelPath +
                       " " + box(panel));
      texts_.push_back({path, drawn, control, chain_, text->text});
      textOrder_.push_back(panels_.size());  // panels from here on draw over it
    }
    for (Transform* child : t.children())
      visit(*child, path + "/" + child->gameObject().name(), panel, panelPath, control);
    chain_.pop_back();
  }

  void compare() {
    for (size_t i = 0; i < controls_.size(); ++i)
      for (size_t j = i + 1; j < controls_.size(); ++j)
        if (overlaps(controls_[i].box, controls_[j].box) &&
            !alternatives(controls_[i], controls_[j]))
          out_.push_back(controls_[i].path + " " + box(controls_[i].box) + " overlaps " +
                         controls_[j].path + " " + box(controls_[j].box));
    for (size_t i = 0; i < texts_.size(); ++i) {
      for (size_t j = i + 1; j < texts_.size(); ++j)
        if (overlaps(texts_[i].box, texts_[j].box, 1.0f) && texts_[i].text != texts_[j].text &&
            !alternatives(texts_[i], texts_[j]))
          out_.push_back(texts_[i].path + " " + box(texts_[i].box) + " runs into " +
                         texts_[j].path + " " + box(texts_[j].box));
      for (size_t p = textOrder_[i]; p < panels_.size(); ++p)
        if (overlaps(texts_[i].box, panels_[p].box, 1.0f) && !alternatives(texts_[i], panels_[p]))
          out_.push_back(texts_[i].path + " " + box(texts_[i].box) + " is covered by " +
                         panels_[p].path + " " + box(panels_[p].box));
      for (size_t c = 0; c < controls_.size(); ++c)
        if (static_cast<int>(c) != texts_[i].control && overlaps(texts_[i].box, controls_[c].box) &&
            !alternatives(texts_[i], controls_[c]))
          out_.push_back(texts_[i].path + " " + box(texts_[i].box) + " lies under " +
                         controls_[c].path + " " + box(controls_[c].box));
    }
  }

  UiSystem& ui_;
  std::vector<Drawn> texts_;
  std::vector<Drawn> controls_;
  std::vector<GameObject*> chain_;
  std::vector<Drawn> panels_;      // opaque ones, in drawing order
  std::vector<size_t> textOrder_;  // per text: the first panel drawn after it
  std::vector<std::string> out_;
};

}  // namespace dl::test
