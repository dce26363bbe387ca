#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace dl {
namespace {

Affine2 canvasToScreen(const CanvasScale& scale) {
  // Reference units with y up onto window pixels with y down.
  return {{scale.factor, 0}, {0, -scale.factor}, {0, scale.screenSize.y}};
}

// The parts of an element, found in one pass over its components.
struct Parts {
  const RectTransform* rect = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  Component* control = nullptr;
  bool interactable = false;
  Slider* slider = nullptr;
};

void take(Parts& p, RectTransform* rect) {
  if (!p.rect) p.rect = rect;
}
void take(Parts& p, Image* image) {
  if (!p.image && image->enabled()) p.image = image;
}
void take(Parts& p, Text* text) {
  if (!p.text && text->enabled()) p.text = text;
}
template <class Control>
void take(Parts& p, Control* control) {
  if (!control->enabled()) return;
  if (!p.control) p.control = control, p.interactable = control->interactable;
  if constexpr (std::is_same_v<Control, Slider>)
    if (!p.slider) p.slider = control;
}

// Which of the parts a component's class is (its index in kParts order), or -1 for none. A
// class's answer never changes, so it is worked out once per class (a dynamic_cast per part
// type for every other component on every element was half of a layout's cost) and kept in a
// small table the layouts share; the layout runs on the main thread only.
template <class... T>
int kindOf(Component* c, const std::type_info& type) {
  struct Known {
    const std::type_info* type;
    int kind;
  };
  static std::vector<Known> known;
  for (const Known& k : known)
    if (k.type == &type) return k.kind;
  int kind = -1, index = 0;
  auto first = [&](bool is) {
    if (is && kind < 0) kind = index;
    ++index;
  };
  (first(dynamic_cast<T*>(c) != nullptr), ...);
  known.push_back({&type, kind});
  return kind;
}

// Takes `c` as the part its class is, if any.
template <class... T>
void takeAny(Parts& p, Component* c, const std::type_info& type) {
  const int kind = kindOf<T...>(c, type);
  int index = 0;
  ((kind == index++ ? take(p, static_cast<T*>(c)) : void()), ...);
}

Parts scan(const GameObject& object) {
  Parts p;
  for (const auto& owned : object.components()) {
    Component* c = owned.get();
    takeAny<RectTransform, Image, Text, Button, HoldControl, Slider>(p, c, typeid(*c));
  }
  return p;
}

void takeParts(UiNode& node, const Parts& p) {
  node.image = p.image;
  node.text = p.text;
  node.control = p.control;
  node.interactable = p.interactable;
  // A control without a picture still takes the pointer over its rect; a picture decides for
  // itself (raycastTarget false lets the pointer through to what lies below).
  node.raycastTarget = node.image ? node.image->raycastTarget : node.control != nullptr;
  if (node.text && node.text->raycastTarget) node.raycastTarget = true;
}

// Places an object inside its parent's local rect; returns the map from its local space to the
// parent's and fills in its own local rect.
Affine2 place(const GameObject& object, const RectTransform* rt, const UiNode& parent,
              Vec2& localMin, Vec2& localMax) {
  // An object without a rect transform fills its parent.
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, position{0, 0}, sizeDelta{0, 0};
  Vec2 scale{1, 1};
  if (rt) {
    anchorMin = rt->anchorMin;
    anchorMax = rt->anchorMax;
    pivot = rt->pivot;
    position = rt->anchoredPosition;
    sizeDelta = rt->sizeDelta;
    scale = rt->scale;
  }

  Vec2 span = parent.localMax - parent.localMin;
  Vec2 anchorLo = parent.localMin + span * anchorMin;
  Vec2 anchorHi = parent.localMin + span * anchorMax;
  Vec2 size = anchorHi - anchorLo + sizeDelta;
  Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * pivot + position;
  localMin = -size * pivot;
  localMax = size * (Vec2{1, 1} - pivot);

  const Transform& tf = object.transform();
  scale *= Vec2{tf.localScale().x, tf.localScale().y};
  Affine2 local{{scale.x, 0}, {0, scale.y}, pivotAt};
  const Quat& q = tf.localRotation();
  if (q != Quat{1, 0, 0, 0}) {
    // The rotated rect seen straight on: a turn about z spins it, a turn about x or y
    // foreshortens or mirrors it.
    Vec3 x = q * kVecRight, y = q * kVecUp;
    local.ex = Vec2{x.x, x.y} * scale.x;
    local.ey = Vec2{y.x, y.y} * scale.y;
  }
  return local;
}

UiNode rootNode(Canvas& canvas, const CanvasScale& scale) {
  UiNode root;
  root.object = &canvas.gameObject();
  root.toScreen = canvasToScreen(scale);
  root.localMin = {0, 0};
  root.localMax = scale.canvasSize;
  return root;
}

}  // namespace

bool UiNode::contains(Vec2 px) const {
  Vec2 local;
  if (!toScreen.invert(px, local)) return false;
  return local.x >= localMin.x && local.x <= localMax.x && local.y >= localMin.y &&
         local.y <= localMax.y;
}

UiRect UiNode::screenRect() const {
  Vec2 corners[4] = {toScreen.apply(localMin), toScreen.apply({localMax.x, localMin.y}),
                     toScreen.apply(localMax), toScreen.apply({localMin.x, localMax.y})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo, hi - lo};
}

float UiNode::fractionAcross(Vec2 px) const {
  Vec2 local;
  float width = localMax.x - localMin.x;
  if (!toScreen.invert(px, local) || width == 0.0f) return 0.0f;
  return std::clamp((local.x - localMin.x) / width, 0.0f, 1.0f);
}

void UiLayout::build(const std::vector<Canvas*>& roots, const CanvasScale& scale) {
  nodes_.clear();
  for (Canvas* canvas : roots) {
    nodes_.push_back(rootNode(*canvas, scale));
    takeParts(nodes_.back(), scan(canvas->gameObject()));
    int index = static_cast<int>(nodes_.size()) - 1;
    for (Transform* child : canvas->transform().children())
      visit(child->gameObject(), index);
  }
}

void UiLayout::visit(GameObject& object, int parent) {
  if (!object.activeInHierarchy() || object.isDestroyed()) return;
  Parts parts = scan(object);
  // A slider moves its fill and handle before they are placed.
  if (parts.slider) parts.slider->updateVisuals();
  UiNode node;
  node.object = &object;
  node.parent = parent;
  const UiNode& up = nodes_[parent];
  node.toScreen = up.toScreen * place(object, parts.rect, up, node.localMin, node.localMax);
  takeParts(node, parts);
  nodes_.push_back(node);
  int index = static_cast<int>(nodes_.size()) - 1;
  for (Transform* child : object.transform().children())
    visit(child->gameObject(), index);
}

int UiLayout::raycast(Vec2 px) const {
  // Drawing order is bottom to top, so the first hit from the back is the topmost.
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i)
    if (nodes_[i].raycastTarget && nodes_[i].contains(px)) return i;
  return -1;
}

Component* UiLayout::controlFor(int index) const {
  for (int i = index; i >= 0; i = nodes_[i].parent)
    if (nodes_[i].control) return nodes_[i].control;
  return nullptr;
}

std::optional<UiNode> UiLayout::locate(GameObject& object, const CanvasScale& scale) {
  std::vector<GameObject*> chain;  // object first, root last
  for (Transform* t = &object.transform(); t; t = t->parent())
    chain.push_back(&t->gameObject());
  auto top = std::find_if(chain.rbegin(), chain.rend(),
                          [](GameObject* o) { return o->getComponent<Canvas>() != nullptr; });
  if (top == chain.rend()) return std::nullopt;
  UiNode node = rootNode(*(*top)->getComponent<Canvas>(), scale);
  Parts parts = scan(**top);
  for (auto it = std::next(top); it != chain.rend(); ++it) {
    if (parts.slider) parts.slider->updateVisuals();  // the parent's, which may move this one
    parts = scan(**it);
    UiNode child;
    child.object = *it;
    child.toScreen = node.toScreen * place(**it, parts.rect, node, child.localMin, child.localMax);
    node = child;
  }
  takeParts(node, parts);
  return node;
}

}  // namespace dl
