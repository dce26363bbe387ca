/*
 * Checks the UI tween helpers on one object that carries a rect, an image and a text. The tests
 * start tweens through the engine's own manager, step the engine and read the components back, so
 * the values seen are those the frame loop wrote. One test covers start and end values, the other
 * which component a tween belongs to and when it is dropped.
 */
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/widgets.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

// The members initialise in this order: the object must exist before components are added to it.
struct UiTweens : test::EngineFixture {
  GameObject& element = engine.createObject("Element");
  RectTransform& rect = element.addComponent<RectTransform>();
  Image& image = element.addComponent<Image>();
  Text& text = element.addComponent<Text>();
  TweenManager& tweens = engine.tweens();
};

TEST_F(UiTweens, EachStartsFromTheElementsValueAndEndsExactly) {
  rect.anchoredPosition = {10, 20};
  image.color = {0.2f, 0.4f, 0.6f, 1.0f};
  tweenAnchoredPosition(tweens, rect, {-50, 70}, 0.5f).delay(0.25f);
  tweenUniformScale(tweens, rect, 0.4f, 0.5f);
  tweenAlpha(tweens, image, 0.0f, 0.5f);
  tweenAlpha(tweens, text, 0.5f, 0.5f).ease(Ease::OutBack);  // overshoots, yet stays in 0..1
  rect.anchoredPosition = {30, 40};                          // read when the delay is over
  stepFrames(10);
  EXPECT_EQ(rect.anchoredPosition, Vec2(30, 40));
  stepRealSeconds(1.0);
  // Exact equality, not a tolerance: the last step has to land on the target itself, whatever the
  // frame length.
  EXPECT_EQ(rect.anchoredPosition, Vec2(-50, 70));
  EXPECT_EQ(element.transform().localScale(), Vec3(0.4f));
  EXPECT_EQ(image.color, Color(0.2f, 0.4f, 0.6f, 0.0f));  // the colour stays, alpha fades
  EXPECT_EQ(text.color.a, 0.5f);
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(UiTweens, KeyedByTheComponentTheyWriteAndDroppedWithIt) {
  tweenAnchoredPosition(tweens, rect, {100, 0}, 1.0f);
  shakeAnchoredPosition(tweens, rect, 1.0f, {});
  tweenUniformScale(tweens, rect, 2.0f, 1.0f);
  tweenAlpha(tweens, image, 0.0f, 1.0f);
  // Three tweens belong to the rect: the move, the shake and the scale, although the scale shows
  // up in the transform. The fade is keyed by the image and survives.
  EXPECT_EQ(tweens.kill(&rect), 3);
  EXPECT_TRUE(tweens.isTweening(&image));
  GameObject& other = engine.createObject("Other");
  Image& gone = other.addComponent<Image>();
  tweenAlpha(tweens, gone, 0.0f, 1.0f);
  engine.destroy(other);
  stepFrames(3);  // the destroyed image is never written (the sanitizers would see it)
  // The one left is the fade on the fixture's image; the one on the destroyed object went with it.
  EXPECT_EQ(tweens.activeCount(), 1);
}

}  // namespace
}  // namespace dl
