/*
 * Builds a small UI tree in code and drives it frame by frame. Canvases are created as root
 * objects and elements under their parent's transform, so a test builds from the canvas down and
 * can move any rect through the RectTransform it got. Pointer calls set the input first and then
 * step one frame, so whatever a test reads next has already seen that input. The rect comparison
 * at the end reports both rects in full when it fails.
 */
#pragma once
// A UI built in code on an engine stepped with an exact clock, and a pointer to poke it with.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "support/engine_fixture.h"

namespace dl::test {

// The defaults give a 100 by 100 box centred on its parent. With the same anchors and a size of
// {600, 80}, a 1920 wide canvas puts the rect at x 660..1260.
struct Placement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
};

class UiFixture : public EngineFixture {
 protected:
  UiSystem& ui = system<UiSystem>();

  GameObject& canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject& o = createObject(name);
    o.addComponent<RectTransform>();
    o.addComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
  }
  GameObject& element(const std::string& name, GameObject& parent, const Placement& p = {}) {
    GameObject& o = createObject(name, &parent.transform());
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.anchoredPosition = p.position;
    rt.sizeDelta = p.size;
    return o;
  }
  // A button with a picture, counting its clicks.
  Button& button(const std::string& name, GameObject& parent, const Placement& p, int* clicks) {
    GameObject& o = element(name, parent, p);
    o.addComponent<Image>();
    auto& b = o.addComponent<Button>();
    // The callback keeps the raw pointer, so the counter must be non-null and outlive the button.
    b.onClick = [clicks] { ++*clicks; };
    return b;
  }

  // One frame with the pointer at `px`, held or not.
  void pointer(Vec2 px, bool held) {
    input().setPointer(px, held);
    step(kFrame);
  }
  // Press and release need a frame each: set within one frame, the second state would overwrite
  // the first and no press would be seen.
  void tap(Vec2 px) {
    pointer(px, true);
    pointer(px, false);
  }
};

inline ::testing::AssertionResult rectNear(const UiRect& a, const UiRect& b, float tol) {
  Vec2 d0 = glm::abs(a.min - b.min), d1 = glm::abs(a.size - b.size);
  // The largest of the four differences decides, and one exactly equal to `tol` still passes.
  if (glm::max(glm::max(d0.x, d0.y), glm::max(d1.x, d1.y)) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rect at (" << a.min.x << ", " << a.min.y << ") size (" << a.size.x << ", " << a.size.y
         << ") vs (" << b.min.x << ", " << b.min.y << ") size (" << b.size.x << ", " << b.size.y
         << ")";
}

}  // namespace dl::test

// The name is qualified from the global namespace, so the macro works in tests outside dl::test.
#define EXPECT_RECT_NEAR(a, b, tol) EXPECT_TRUE(::dl::test::rectNear((a), (b), (tol)))
