#include "engine/ui/ui_focus.h"

#include <algorithm>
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
  UiRect rect;
  float area;
  const Canvas* canvas;  // the root canvas it is drawn on
  bool isDefault, isCancel;
};

const Canvas* rootCanvas(const UiLayout& layout, int index) {
  for (int i = index; i >= 0; i = layout.nodes()[i].parent)
    if (layout.nodes()[i].parent < 0) return layout.nodes()[i].object->getComponent<Canvas>();
  return nullptr;
}

// The buttons and sliders a click at their centre would reach now, in drawing order.
std::vector<Candidate> candidates(const UiLayout& layout) {
  std::vector<Candidate> out;
  const auto& nodes = layout.nodes();
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
    const UiNode& n = nodes[i];
    if (!n.control || !n.interactable || n.control->gameObject().getComponent<HoldControl>())
      continue;
    if (&n.control->gameObject() != n.object) continue;  // the control's own node only
    auto* button = dynamic_cast<const Button*>(n.control);
    if (button && !button->focusable) continue;
    UiRect r = n.screenRect();
    if (r.size.x <= 1 || r.size.y <= 1) continue;
    int hit = layout.raycast(r.center());
    if (hit < 0 || layout.controlFor(hit) != n.control) continue;
    const Canvas* canvas = rootCanvas(layout, i);
    if (!canvas || !canvas->keyboardNavigation) continue;
    out.push_back({n.control, r, r.size.x * r.size.y, canvas, button && button->isDefault,
                   button && button->isCancel});
  }
  return out;
}

const Candidate* find(const std::vector<Candidate>& list, const Component* c) {
  for (const Candidate& k : list)
    if (k.control == c) return &k;
  return nullptr;
}

// The screen's main action: the one marked default (the topmost, if several), else the largest.
// Controls within a few percent of one size count as equal, and the first of them wins: cards
// of one size that rise in one after another differ by a hair while they move, and the ring
// must not land on whichever happened to be a little larger at that moment.
const Candidate* mainAction(const std::vector<Candidate>& list) {
  const Candidate* best = nullptr;
  for (const Candidate& k : list)
    if (k.isDefault) best = &k;
  if (best) return best;
  float largest = 0;
  for (const Candidate& k : list)
    largest = std::max(largest, k.area);
  for (const Candidate& k : list)
    if (k.area >= largest * 0.97f) return &k;
  return &list.front();
}

// The middle of the largest controls of `canvas`: where the first arrow starts on a canvas
// that preselects nothing (between a question's two answers, say).
UiRect middleOfMainControls(const std::vector<Candidate>& list, const Canvas* canvas) {
  float largest = 0;
  for (const Candidate& k : list)
    if (k.canvas == canvas) largest = std::max(largest, k.area);
  Vec2 sum{0, 0};
  int count = 0;
  for (const Candidate& k : list)
    if (k.canvas == canvas && k.area >= largest * 0.99f) sum += k.rect.center(), ++count;
  return {count ? sum / static_cast<float>(count) : Vec2{0, 0}, {0, 0}};
}

// How a candidate lies from the focused rect in one direction, the way TV and console menus
// judge it: `major` is the gap from the focused rect's leading edge to the candidate's near
// edge, `minor` the offset of the centres across the direction; in the beam when the two rects
// overlap across the direction.
struct Way {
  float major, minor;
  bool inBeam;
};

bool lies(const UiRect& from, const UiRect& to, Vec2 dir, Way& way) {
  const int a = dir.x != 0 ? 0 : 1;  // the axis of the direction
  const int b = 1 - a;
  const float sign = a == 0 ? dir.x : dir.y;
  const Vec2 fc = from.center(), tc = to.center();
  if ((tc[a] - fc[a]) * sign <= 1.0f) return false;  // not that way
  const float fromEdge = sign > 0 ? from.max()[a] : from.min[a];
  const float nearEdge = sign > 0 ? to.min[a] : to.max()[a];
  way.major = std::max(0.0f, (nearEdge - fromEdge) * sign);
  way.minor = std::abs(tc[b] - fc[b]);
  way.inBeam = to.min[b] < from.max()[b] && from.min[b] < to.max()[b];
  if (from.size[b] == 0) way.inBeam = to.min[b] <= fc[b] && fc[b] <= to.max()[b];
  return true;
}

// One in line wins over one off to the side; otherwise the nearer along the direction wins,
// off-line distance counting far less.
bool better(const Way& a, const Way& b) {
  if (a.inBeam != b.inBeam) return a.inBeam;
  auto weighted = [](const Way& w) { return 13.0f * w.major * w.major + w.minor * w.minor; };
  return weighted(a) < weighted(b);
}

const Candidate* nearestThatWay(const std::vector<Candidate>& list, const UiRect& from,
                                const Component* exclude, Vec2 dir) {
  const Candidate* best = nullptr;
  Way bestWay{};
  for (const Candidate& k : list) {
    Way way{};
    if (k.control == exclude || !lies(from, k.rect, dir, way)) continue;
    if (!best || better(way, bestWay)) best = &k, bestWay = way;
  }
  return best;
}

// The control of `canvas` whose centre is nearest `point`; of two equally near, the later one,
// which on a question's row of answers is the one on the right, the answer that declines.
const Candidate* nearestTo(const std::vector<Candidate>& list, Vec2 point, const Canvas* canvas) {
  const Candidate* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Candidate& k : list) {
    if (k.canvas != canvas) continue;
    const Vec2 d = k.rect.center() - point;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance > bestDistance + 1.0f) continue;  // farther than the nearest so far
    best = &k;
    bestDistance = std::min(bestDistance, distance);
  }
  return best;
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
  // A tie goes to the horizontal: (0.7, 0.7) gives (1, 0). Below 0.5 on both axes counts as let
  // go.
  if (std::abs(raw.x) >= 0.5f && std::abs(raw.x) >= std::abs(raw.y))
    dir = {raw.x > 0 ? 1.0f : -1.0f, 0};
  else if (std::abs(raw.y) >= 0.5f)
    dir = {0, raw.y > 0 ? 1.0f : -1.0f};
  // A new direction acts at once and restarts the clock. Held on, it steps again at about 0.45 s,
  // 0.59 s and 0.73 s.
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
  clock_ += realDt;
  if (input.pointer().down) visible_ = false;  // the pointer took over
  Keys keys;
  keys.direction = direction(input, realDt);
  const bool alt = input.key(Key::LeftAlt) || input.key(Key::RightAlt);  // Alt+Enter: full screen
  keys.press = (input.keyDown(Key::Return) && !alt) || input.buttonDown("Jump");
  keys.back = input.keyDown(Key::Escape);
  if (visible_ && clock_ - lookedAt_ >= kFollow) keys.follow = true;
  return keys;
}

bool UiFocus::act(const UiLayout& layout, const Keys& keys) {
  if (!keys.any()) return false;
  lookedAt_ = clock_;
  const Vec2 dir = keys.direction;
  const bool press = keys.press;
  std::vector<Candidate> list = candidates(layout);
  if (keys.back) {
    // Back (Escape, B) is a key in use too: whatever screen it leads to shows the ring, so a
    // pad player who declined an offer sees where the next dialog's A goes.
    visible_ = true;
    const Candidate* cancel = nullptr;
    for (const Candidate& k : list)
      if (k.isCancel) cancel = &k;  // the topmost
    if (cancel) {
      if (auto* button = dynamic_cast<Button*>(cancel->control)) button->click();
      return true;
    }
  }
  if (list.empty()) {
    focused_.reset();  // keys stay in use: the next screen gets the ring at once
    return false;
  }
  const Candidate* current = find(list, focused_.get());
  if (!current && visible_) {
    // The focused control went away while keys were in use: on to the new screen's main action,
    // unless it asks to be answered deliberately.
    const Candidate* main = mainAction(list);
    focused_.reset();
    if (main->canvas->preselect) focused_ = Ref<Component>(main->control);
    visible_ = focused_.get() != nullptr;
    settledAt_ = clock_ + kSettle;
    nextRepeat_ = std::numeric_limits<float>::max();  // a held direction must be let go first
    return false;
  }
  if (dir == Vec2{0, 0} && !press) return false;
  if (!current || !visible_) {
    // The first key shows the focus where it is, or on the screen's main action; on a canvas
    // that preselects nothing only an arrow puts it somewhere, from the middle of its answers.
    if (!current) {
      const Candidate* main = mainAction(list);
      if (!main->canvas->preselect) {
        if (dir == Vec2{0, 0}) return false;
        const Canvas* canvas = main->canvas;
        const UiRect middle = middleOfMainControls(list, canvas);
        main = nearestThatWay(list, middle, nullptr, dir);
        // An arrow with nothing that way (Down under a row of answers) still shows the ring.
        if (!main) main = nearestTo(list, middle.min, canvas);
        if (!main) return false;
      }
      focused_ = Ref<Component>(main->control);
    }
    visible_ = true;
    return false;
  }
  if (press) {
    if (clock_ < settledAt_) return false;
    if (auto* button = dynamic_cast<Button*>(current->control)) button->click();
    return false;
  }
  if (auto* slider = dynamic_cast<Slider*>(current->control); slider && dir.y == 0) {
    slider->setNormalizedValue(slider->normalizedValue() + dir.x * kSliderStep);
    return false;
  }
  if (const Candidate* next = nearestThatWay(list, current->rect, current->control, dir))
    focused_ = Ref<Component>(next->control);
  return false;
}

}  // namespace dl
