#pragma once
// The UI of an engine: lays out every live canvas, routes the pointer to buttons, hold
// controls and sliders at the start of each frame, and draws as an overlay of the renderer.
//
// Wiring: the window's event pump feeds Input::setPointer() with window pixels and calls
// setScreenSize() when the window changes size; the renderer calls drawOverlay() once it is
// registered with Renderer::addOverlay(&systemOf<UiSystem>(engine)). Without a renderer the UI
// still lays out, hit-tests and measures text (headless runs, tests, scripts).
//
// Pointer rules: a press goes to the topmost raycast target under the pointer (canvases by
// sorting order, then hierarchy order, later siblings on top) and from there to the nearest
// control on it or above it. A control that is not interactable swallows the press. A button
// clicks when the pointer goes up over it again; a hold control is pressed while the pointer
// that went down on it stays over it (sliding off lets go, sliding onto another hold control
// presses that one), until the pointer goes up or the control is deactivated; a slider
// follows the pointer while held.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/render/render_overlay.h"
#include "engine/ui/canvas_scale.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_batch_builder.h"
#include "engine/ui/ui_focus.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_layout.h"

namespace dl {

class Canvas;
class Engine;
class FontSet;
class GameObject;
class Slider;
class UiPainter;

// What a control did: a button's click, a hold control's press or release.
enum class UiAction : uint8_t { Click = 0, Press = 1, Release = 2 };

class UiSystem : public EngineSystem, public RenderOverlay {
 public:
  // Told of every button click and hold-control press and release, whatever caused it (the
  // pointer, the keys' focus, a script, game code), just before the control's own handler runs.
  std::function<void(GameObject&, UiAction)> actionObserver;

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  // The window in pixels (1920×1080 until told otherwise).
  void setScreenSize(int widthPx, int heightPx);
  const CanvasScale& scale() const { return scale_; }

  // --- queries, in window pixels (origin top-left, y down)
  // The bounds of an element's rect; empty when it is not below a canvas.
  UiRect rectOf(GameObject& object) const;
  // The object whose control a press at `px` would reach, or null (nothing there, or the
  // topmost thing there does not react).
  GameObject* hitTest(Vec2 px);
  // The topmost raycast target at `px`, control or not.
  GameObject* raycast(Vec2 px);
  // A press and release at `px` at once, for scripts: clicks a button, presses and releases a
  // hold control, moves a slider there. Returns the object it reached.
  GameObject* clickAt(Vec2 px);
  // The control the first pointer holds down, if any.
  Component* pressedControl() const {
    return presses_.empty() ? nullptr : presses_.front().control.get();
  }
  // The keyboard and controller focus of canvases that navigate by keys.
  UiFocus& focus() { return focus_; }

  // --- text
  Vec2 measureText(const std::string& text, float fontSize, bool bold = false,
                   bool display = false);
  FontSet& fonts() { return *fonts_; }
  void setFonts(std::shared_ptr<FontSet> fonts);

  // --- drawing
  const UiLayout& layout();  // of the screen size, up to date
  // What drawOverlay() draws at that size (built headless too).
  const UiBatch& buildBatch(int widthPx, int heightPx);
  void drawOverlay(int widthPx, int heightPx) override;
  // Deletes the GL objects now (they also go with the system, or with a lost context).
  void releaseGpuResources();
  int drawCallsLastFrame() const;
  GlyphAtlas& atlas() { return atlas_; }

  // --- called by canvases as they come and go
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

  void frameStart() override;
  void sceneUnloading() override;

 private:
  std::vector<Canvas*> rootCanvases() const;
  Component* controlAt(Vec2 px);  // on the current layout
  // Each pointer (the mouse, every finger) presses, drags and lets go on its own.
  struct Press {
    int64_t pointer = 0;
    Ref<Component> control;
    bool over = false;  // the pointer is still over the pressed control
    // Went down on a hold control: it follows the pointer from pad to pad (control is null
    // while the pointer is between pads).
    bool onPads = false;
  };
  Press* pressOf(int64_t pointer);
  void pointerDown(int64_t pointer, Vec2 px);
  void pointerDrag(int64_t pointer, Vec2 px);
  void pointerUp(int64_t pointer, Vec2 px);
  void slideOverPads(Press& press, Vec2 px);
  // Lets go of a hold control unless another pointer still holds it.
  void releaseHold(Component* control);
  void dropPressesIfGone();
  void dragSlider(Slider& slider, Vec2 px);
  std::vector<const GameObject*> pressedLooks() const;  // what draws pressed

  Engine& engine_;
  CanvasScale scale_;
  std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
  UiLayout layout_;
  std::vector<Press> presses_;
  std::shared_ptr<FontSet> fonts_;
  GlyphAtlas atlas_;
  UiBatchBuilder builder_;
  UiBatch batch_;
  UiLayout drawLayout_;
  std::unique_ptr<UiPainter> painter_;
  UiFocus focus_;
};

}  // namespace dl
