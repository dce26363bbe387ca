/*
 * Keeps the list of live canvases and answers questions about the screen from a layout rebuilt on
 * demand. Canvases are filtered and sorted into roots, the roots are laid out into one node list,
 * and pointer queries search that list from its end. The control lookup reads the last layout as
 * it stands, so callers refresh it first.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/font_face.h"
#include "engine/ui/text_shaping.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/widgets.h"

namespace dl {

UiSystem::UiSystem(Engine& engine)
    : engine_(engine), scale_(canvasScaleFor(1920, 1080)), fonts_(FontSet::standard()) {}

// Defined here because the header only forward-declares UiPainter, and the unique_ptr needs the
// full type to delete it.
UiSystem::~UiSystem() = default;

void UiSystem::setScreenSize(int widthPx, int heightPx) {
  scale_ = canvasScaleFor(widthPx, heightPx);
}

void UiSystem::addCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(Ref<Canvas>(canvas));
}

void UiSystem::removeCanvas(Canvas& canvas) {
  // Also sweeps out references whose canvas is already gone.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* canvas = ref.get();
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    bool nested = false;
    // Only an active, enabled ancestor canvas counts, so a canvas below a disabled one becomes a
    // root itself.
    for (Transform* t = canvas->transform().parent(); t && !nested; t = t->parent())
      if (auto* outer = t->gameObject().getComponent<Canvas>();
          outer && outer->isActiveAndEnabled())
        nested = true;  // drawn as part of the outer tree
    if (!nested) roots.push_back(canvas);
  }
  // Stable, so equal orders keep the order of enabling: A(1), B(0), C(0) becomes B, C, A, with A
  // on top.
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

const UiLayout& UiSystem::layout() {
  layout_.build(rootCanvases(), scale_);
  return layout_;
}

UiRect UiSystem::rectOf(GameObject& object) const {
  std::optional<UiNode> node = UiLayout::locate(object, scale_);
  return node ? node->screenRect() : UiRect{};
}

GameObject* UiSystem::hitTest(Vec2 px) {
  layout();
  Component* control = controlAt(px);
  return control ? &control->gameObject() : nullptr;
}

GameObject* UiSystem::raycast(Vec2 px) {
  int index = layout().raycast(px);
  return index >= 0 ? layout_.nodes()[index].object : nullptr;
}

GameObject* UiSystem::clickAt(Vec2 px) {
  layout();
  Component* control = controlAt(px);
  if (!control) return nullptr;
  // Taken before the handlers run, as a click may destroy the control.
  GameObject* object = &control->gameObject();
  if (auto* button = dynamic_cast<Button*>(control)) {
    button->click();
  } else if (auto* hold = dynamic_cast<HoldControl*>(control)) {
    // No Press is recorded, so the release is made directly and not through releaseHold().
    hold->press();
    hold->release();
  } else if (auto* slider = dynamic_cast<Slider*>(control)) {
    dragSlider(*slider, px);
  }
  return object;
}

Vec2 UiSystem::measureText(const std::string& text, float fontSize, bool bold, bool display) {
  return dl::measureText(*fonts_, text, fontSize, bold, display);
}

void UiSystem::setFonts(std::shared_ptr<FontSet> fonts) {
  fonts_ = std::move(fonts);
  atlas_.clear();  // its glyphs belong to the old faces
}

}  // namespace dl
