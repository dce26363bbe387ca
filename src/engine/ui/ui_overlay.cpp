// The UI as an overlay of the renderer.
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_system.h"

namespace dl {

const UiBatch& UiSystem::buildBatch(int widthPx, int heightPx) {
  // Laid out for the picture being drawn, which may be an off-screen target of another size
  // than the window the pointer lives in.
  drawLayout_.build(rootCanvases(), canvasScaleFor(widthPx, heightPx));
  // The ring only round a control a press could reach now (not one an ad or dialog covers).
  const GameObject* focused = focus_.shownFocus();
  if (focused) {
    layout();
    GameObject* f = const_cast<GameObject*>(focused);
    if (hitTest(rectOf(*f).center()) != focused) focused = nullptr;
  }
  builder_.build(drawLayout_, *fonts_, atlas_, pressedLooks(), batch_, focused);
  return batch_;
}

void UiSystem::drawOverlay(int widthPx, int heightPx) {
  buildBatch(widthPx, heightPx);
  if (batch_.empty()) {
    if (painter_) painter_->draw(batch_, widthPx, heightPx);  // counts zero draws
    return;
  }
  if (!painter_) painter_ = std::make_unique<UiPainter>();
  painter_->draw(batch_, widthPx, heightPx);
}

int UiSystem::drawCallsLastFrame() const {
  return painter_ ? painter_->drawCallsLastFrame() : 0;
}

void UiSystem::releaseGpuResources() {
  if (painter_) painter_->release();
  painter_.reset();
}

}  // namespace dl
