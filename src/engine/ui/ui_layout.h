#pragma once
// Where every element of the live canvases lies on the screen, recomputed from the rect
// transforms whenever it is needed (the tree is small and its fields are public, so there is
// nothing to invalidate).
//
// Each element gets a local space: origin at its pivot, reference units, y up. An element's
// anchors and position are taken inside its parent's local rect; its scale (the rect
// transform's scale times the object's local scale) and its local rotation then apply about
// the pivot, and to every child below it.
#include <optional>
#include <vector>

#include "engine/ui/canvas_scale.h"
#include "engine/ui/ui_geometry.h"

namespace dl {

class Canvas;
class Component;
class GameObject;
class Image;
class Text;

struct UiNode {
  GameObject* object = nullptr;
  int parent = -1;  // index in the node list; -1 for a root canvas
  Affine2 toScreen;
  Vec2 localMin{0, 0}, localMax{0, 0};
  Image* image = nullptr;  // enabled components only
  Text* text = nullptr;
  Component* control = nullptr;  // a Button, HoldControl or Slider
  bool interactable = false;     // the control's own flag, as laid out
  bool raycastTarget = false;    // takes the pointer (and hides what lies below)

  bool contains(Vec2 px) const;
  UiRect screenRect() const;  // the bounds of the (possibly rotated) rect
  // Where `px` falls across the rect: 0 at the left edge, 1 at the right.
  float fractionAcross(Vec2 px) const;
};

class UiLayout {
 public:
  // Lays out the given root canvases, lowest first; nodes come out in drawing order.
  void build(const std::vector<Canvas*>& roots, const CanvasScale& scale);
  const std::vector<UiNode>& nodes() const { return nodes_; }

  // The topmost raycast target under `px`, or -1.
  int raycast(Vec2 px) const;
  // The control that gets a press on node `index`: the nearest one on it or above it.
  Component* controlFor(int index) const;

  // One element's node, worked out along its parent chain only (active or not); nothing when
  // it is not below a canvas.
  static std::optional<UiNode> locate(GameObject& object, const CanvasScale& scale);

 private:
  void visit(GameObject& object, int parent);
  std::vector<UiNode> nodes_;
};

}  // namespace dl
