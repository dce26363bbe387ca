#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/math/rotation.h"
#include "ui_fixture.h"

namespace dl {
namespace {

using test::Placement;

struct Layout : test::UiFixture {};

TEST_F(Layout, NestedAnchorsAndPivotsPlaceEachLevel) {
  GameObject& root = canvas();
  // Stretched over the canvas with a 100/50 margin.
  GameObject& panel = element("Panel", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -100}});
  // Hung from the panel's top-right corner by its own top-right corner.
  GameObject& badge = element("Badge", panel, {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {300, 100}});
  // Stretched over the left half of the badge, pivot on its left edge.
  GameObject& label = element("Label", badge, {{0, 0}, {0.5f, 1}, {0, 0.5f}, {10, 0}, {-20, -40}});

  EXPECT_RECT_NEAR(ui.rectOf(root), (UiRect{{0, 0}, {1920, 1080}}), 1e-3f);
  EXPECT_RECT_NEAR(ui.rectOf(panel), (UiRect{{100, 50}, {1720, 980}}), 1e-3f);
  EXPECT_RECT_NEAR(ui.rectOf(badge), (UiRect{{1500, 80}, {300, 100}}), 1e-3f);
  EXPECT_RECT_NEAR(ui.rectOf(label), (UiRect{{1510, 100}, {130, 60}}), 1e-3f);

  // A 16:9 window scales every rect alike.
  ui.setScreenSize(1280, 720);
  EXPECT_RECT_NEAR(ui.rectOf(label),
                   (UiRect{{1510 * 2 / 3.0f, 100 * 2 / 3.0f}, {130 * 2 / 3.0f, 40}}), 1e-3f);
  // The full layout agrees with the single-element answer.
  const UiLayout& layout = ui.layout();
  ASSERT_EQ(layout.nodes().size(), 4u);
  EXPECT_RECT_NEAR(layout.nodes()[3].screenRect(), ui.rectOf(label), 1e-3f);
}

TEST_F(Layout, ElementsOutsideCanvasesHaveNoRect) {
  GameObject& loose = createObject("Loose");
  loose.addComponent<RectTransform>();
  EXPECT_EQ(ui.rectOf(loose).size, Vec2(0, 0));
}

// Three buttons: top-left corner, centre, bottom-right corner. Each window size has its
// reference-to-pixel factor sqrt(w/1920 · h/1080).
struct WindowCase {
  int w, h;
  float factor;
};

TEST_F(Layout, ButtonsHitAtEveryWindowSize) {
  GameObject& root = canvas();
  int tl = 0, mid = 0, br = 0;
  button("TopLeft", root, {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {200, 100}}, &tl);
  button("Middle", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}}, &mid);
  button("BottomRight", root, {{1, 0}, {1, 0}, {1, 0}, {-50, 50}, {200, 100}}, &br);

  const WindowCase cases[] = {
      {1920, 1080, 1.0f}, {1280, 720, 0.666667f}, {800, 600, 0.481125f}, {2560, 1080, 1.154701f}};
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    ui.setScreenSize(c.w, c.h);
    float f = c.factor, w = static_cast<float>(c.w), h = static_cast<float>(c.h);
    EXPECT_NEAR(ui.scale().factor, f, 1e-4f);
    UiRect topLeft{{40 * f, 40 * f}, {200 * f, 100 * f}};
    UiRect middle{{w / 2 - 150 * f, h / 2 - 60 * f}, {300 * f, 120 * f}};
    UiRect bottomRight{{w - 250 * f, h - 150 * f}, {200 * f, 100 * f}};
    EXPECT_RECT_NEAR(ui.rectOf(*find("Canvas/TopLeft")), topLeft, 0.01f);
    EXPECT_RECT_NEAR(ui.rectOf(*find("Canvas/Middle")), middle, 0.01f);
    EXPECT_RECT_NEAR(ui.rectOf(*find("Canvas/BottomRight")), bottomRight, 0.01f);

    // Just inside each corner hits; just outside hits nothing.
    EXPECT_EQ(ui.hitTest(topLeft.min + Vec2(1, 1)), find("Canvas/TopLeft"));
    EXPECT_EQ(ui.hitTest(topLeft.min - Vec2(1, 1)), nullptr);
    EXPECT_EQ(ui.hitTest(middle.max() - Vec2(1, 1)), find("Canvas/Middle"));
    EXPECT_EQ(ui.hitTest(middle.max() + Vec2(1, 1)), nullptr);
    EXPECT_EQ(ui.hitTest(bottomRight.max() - Vec2(1, 1)), find("Canvas/BottomRight"));
    EXPECT_EQ(ui.hitTest(bottomRight.max() + Vec2(1, 1)), nullptr);

    // Clicking through the pointer reaches the right button.
    int before = mid;
    tap(middle.center());
    EXPECT_EQ(mid, before + 1);
  }
  EXPECT_EQ(tl, 0);
  EXPECT_EQ(br, 0);
}

TEST_F(Layout, TransformScaleAndRotationApplyAboutThePivot) {
  GameObject& root = canvas();
  // A bar growing to the right from its left edge, like a boost gauge.
  GameObject& bar =
      element("Bar", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {400, 40}});
  GameObject& tick = element("Tick", bar, {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
  bar.transform().setLocalScale({0.5f, 1, 1});
  EXPECT_RECT_NEAR(ui.rectOf(bar), (UiRect{{960, 520}, {200, 40}}), 1e-3f);
  // The child rides along and is squeezed too.
  EXPECT_RECT_NEAR(ui.rectOf(tick), (UiRect{{1157.5f, 535}, {5, 10}}), 1e-3f);

  // The rect transform's own scale multiplies the object's.
  bar.getComponent<RectTransform>()->scale = {2, 2};
  EXPECT_RECT_NEAR(ui.rectOf(bar), (UiRect{{960, 500}, {400, 80}}), 1e-3f);
  bar.getComponent<RectTransform>()->scale = {1, 1};
  bar.transform().setLocalScale({1, 1, 1});

  // A needle turned a quarter about z stands upright around its pivot; hits follow the turn.
  GameObject& needle =
      element("Needle", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 20}});
  needle.addComponent<Image>();
  needle.addComponent<Button>();
  needle.transform().setLocalRotation(Euler(0, 0, 90));
  EXPECT_RECT_NEAR(ui.rectOf(needle), (UiRect{{950, 340}, {20, 200}}), 1e-3f);
  EXPECT_EQ(ui.hitTest({960, 400}), &needle);
  EXPECT_EQ(ui.hitTest({1060, 540}), nullptr);  // where it pointed before the turn
}

TEST_F(Layout, ObjectWithoutRectTransformFillsItsParent) {
  GameObject& root = canvas();
  GameObject& panel =
      element("Panel", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
  GameObject& group = createObject("Group", &panel.transform());
  EXPECT_RECT_NEAR(ui.rectOf(group), ui.rectOf(panel), 1e-3f);
}

}  // namespace
}  // namespace dl
