#include "engine/ui/ui_focus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/widgets.h"

namespace dl {
namespace {

struct Candidate {
  Component* control;
  Vec2 center;
  float area;
};

bool navigable(const UiLayout& layout, int index) {
  for (int i = index; i >= 0; i = layout.nodes()[i].parent)
    if (layout.nodes()[i].parent < 0) {
      auto* canvas = layout.nodes()[i].object->getComponent<Canvas>();
      return canvas && canvas->keyboardNavigation;
    }
  return false;
}

// The buttons and sliders a click at their centre would reach now.
std::vector<Candidate> candidates(const UiLayout& layout) {
  std::vector<Candidate> out;
  const auto& nodes = layout.nodes();
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
    const UiNode& n = nodes[i];
    if (!n.control || !n.interactable || n.control->gameObject().getComponent<HoldControl>())
      continue;
    if (&n.control->gameObject() != n.object) continue;  // the control's own node only
    UiRect r = n.screenRect();
    if (r.size.x <= 1 || r.size.y <= 1) continue;
    int hit = layout.raycast(r.center());
    if (hit < 0 || layout.controlFor(hit) != n.control || !navigable(layout, i)) continue;
    out.push_back({n.control, r.center(), r.size.x * r.size.y});
  }
  return out;
}

const Candidate* find(const std::vector<Candidate>& list, const Component* c) {
  for (const Candidate& k : list)
    if (k.control == c) return &k;
  return nullptr;
}

}  // namespace

const GameObject* UiFocus::shownFocus() const {
  Component* c = focused_.get();
  return visible_ && c ? &c->gameObject() : nullptr;
}

void UiFocus::focus(Component* control) {
  focused_ = Ref<Component>(control);
  visible_ = control != nullptr;
}

void UiFocus::clear() {
  focused_.reset();
  visible_ = false;
}

Vec2 UiFocus::direction(const Input& input, float realDt) {
  Vec2 raw{input.axisRaw("Horizontal"), -input.axisRaw("Vertical")};
  Vec2 dir{0, 0};
  if (std::abs(raw.x) >= 0.5f && std::abs(raw.x) >= std::abs(raw.y))
    dir = {raw.x > 0 ? 1.0f : -1.0f, 0};
  else if (std::abs(raw.y) >= 0.5f)
    dir = {0, raw.y > 0 ? 1.0f : -1.0f};
  if (dir != held_) {
    held_ = dir;
    heldFor_ = 0;
    nextRepeat_ = kFirstRepeat;
    return dir;
  }
  if (dir == Vec2{0, 0}) return dir;
  heldFor_ += realDt;
  if (heldFor_ < nextRepeat_) return {0, 0};
  nextRepeat_ += kRepeat;
  return dir;
}

UiFocus::Keys UiFocus::read(const Input& input, float realDt) {
  if (input.pointer().down) visible_ = false;  // the pointer took over
  Keys keys;
  keys.direction = direction(input, realDt);
  keys.press = input.keyDown(Key::Return) || input.buttonDown("Jump");
  return keys;
}

void UiFocus::act(const UiLayout& layout, const Keys& keys) {
  if (!keys.any()) return;
  const Vec2 dir = keys.direction;
  const bool press = keys.press;

  std::vector<Candidate> list = candidates(layout);
  if (list.empty()) {
    clear();
    return;
  }
  const Candidate* current = find(list, focused_.get());
  if (!current || !visible_) {
    // The first key shows the focus where it is, or on the screen's main action.
    if (!current) {
      const Candidate* biggest = &list.front();
      for (const Candidate& k : list)
        if (k.area > biggest->area) biggest = &k;
      focused_ = Ref<Component>(biggest->control);
    }
    visible_ = true;
    return;
  }
  visible_ = true;
  if (press) {
    if (auto* button = dynamic_cast<Button*>(current->control)) button->click();
    return;
  }
  if (auto* slider = dynamic_cast<Slider*>(current->control); slider && dir.y == 0) {
    slider->setNormalizedValue(slider->normalizedValue() + dir.x * kSliderStep);
    return;
  }
  // The nearest control that way, favouring those straight ahead.
  const Candidate* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Candidate& k : list) {
    Vec2 d = k.center - current->center;
    float along = d.x * dir.x + d.y * dir.y;
    if (along <= 1.0f) continue;
    float across = std::abs(d.x * dir.y - d.y * dir.x);
    float score = along + 2.0f * across;
    if (score < bestScore) bestScore = score, best = &k;
  }
  if (best) focused_ = Ref<Component>(best->control);
}

}  // namespace dl
