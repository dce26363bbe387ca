#include "game/frontend/tween_manager_component.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/widgets.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

// An element with its own image, and below it two images and a text (one image switched off).
struct ElementTweens : dl::test::EngineFixture {
  dl::GameObject* element = nullptr;
  dl::RectTransform* rect = nullptr;
  TweenManager* tm = nullptr;
  dl::Image* own = nullptr;
  std::vector<dl::Image*> childImages;
  dl::Text* label = nullptr;
  dl::Image* hidden = nullptr;

  // The settings are filled in before the element is first enabled, as a scene would.
  void build(const std::function<void(TweenManager&)>& settings) {
    engine.build([&](dl::Engine& e) {
      element = &e.createObject("Element");
      rect = &element->addComponent<dl::RectTransform>();
      rect->anchoredPosition = {40, 300};
      own = &element->addComponent<dl::Image>();
      for (int i = 0; i < 2; ++i) {
        dl::GameObject& c = e.createObject("Child" + std::to_string(i), &element->transform());
        childImages.push_back(&c.addComponent<dl::Image>());
      }
      label = &e.createObject("Label", &childImages[0]->transform()).addComponent<dl::Text>();
      dl::GameObject& off = e.createObject("Off", &element->transform());
      hidden = &off.addComponent<dl::Image>();
      off.setActive(false);
      tm = &element->addComponent<TweenManager>();
      settings(*tm);
    });
  }
  void reenable() {
    element->setActive(false);
    element->setActive(true);
  }
  int tweens() { return engine.tweens().activeCount(); }
};

TEST_F(ElementTweens, DefaultsHoldTheElementAtAnchoredYZero) {
  build([](TweenManager&) {});
  EXPECT_EQ(rect->anchoredPosition, dl::Vec2(40, 0));
  stepRealSeconds(0.5);
  EXPECT_EQ(rect->anchoredPosition, dl::Vec2(40, 0));
  rect->anchoredPosition = {40, 500};
  reenable();
  EXPECT_EQ(rect->anchoredPosition, dl::Vec2(40, 0));
  stepRealSeconds(1.5);
  EXPECT_EQ(rect->anchoredPosition, dl::Vec2(40, 0));
  EXPECT_EQ(tweens(), 0);
}

TEST_F(ElementTweens, EnabledTwiceInARowEndsAtItsEndValuesWithNothingLeftOver) {
  build([](TweenManager& t) {
    t.isX = true;
    t.startX = -600;
    t.endX = 100;
    t.startY = -200;
    t.endY = 50;
    t.isScale = true;
    t.isFade = true;
    t.startFadeVal = 0.0f;
    t.endFadeVal = 0.9f;
    t.duration = 0.5f;
    t.ease = dl::Ease::OutCubic;
  });
  stepRealSeconds(0.2);
  reenable();
  reenable();  // twice in the same frame
  EXPECT_EQ(rect->anchoredPosition, dl::Vec2(-600, -200));
  EXPECT_EQ(element->transform().localScale(), dl::Vec3(2));
  EXPECT_EQ(childImages[1]->color.a, 0.0f);
  // In real time: a frozen ride does not hold them back.
  engine.time().setTimeScale(1e-5f);
  stepRealSeconds(0.6);
  EXPECT_EQ(rect->anchoredPosition, dl::Vec2(100, 50));
  EXPECT_EQ(element->transform().localScale(), dl::Vec3(1));
  for (dl::Image* image : {own, childImages[0], childImages[1]})
    EXPECT_EQ(image->color.a, 0.9f);
  EXPECT_EQ(label->color.a, 0.9f);
  EXPECT_EQ(hidden->color.a, 1.0f);  // switched off: not faded
  EXPECT_EQ(tweens(), 0);
}

TEST_F(ElementTweens, EndlessChildFadesNeverPileUpAndStopWhenDisabled) {
  build([](TweenManager& t) {
    t.isPosition = false;
    t.isFade = true;
    t.isLoop = true;
  });
  // One endless fade per active image (the element's own included), one fade for the text.
  EXPECT_EQ(tweens(), 4);
  for (int i = 0; i < 5; ++i) {
    stepFrames(7);
    reenable();
  }
  EXPECT_EQ(tweens(), 4);
  stepRealSeconds(1.5);
  EXPECT_EQ(tweens(), 3);  // the text's fade has ended; the images' loop
  element->setActive(false);
  EXPECT_EQ(tweens(), 0);
}

TEST_F(ElementTweens, ShakeFollowsAFiniteScaleOnly) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "endless scale" : "one scale");
    childImages.clear();
    build([loop](TweenManager& t) {
      t.isPosition = false;
      t.isScale = true;
      t.isScaleLoop = loop;
      t.isShake = true;
      t.strength = 30;
      t.shakeDuration = 0.5f;
      t.duration = 0.4f;
    });
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
      stepFrames(1);
      moved |= rect->anchoredPosition != dl::Vec2(40, 300);
    }
    EXPECT_EQ(moved, !loop);
    EXPECT_EQ(rect->anchoredPosition, dl::Vec2(40, 300));  // a shake ends where it began
    engine.destroy(*element);
    stepFrames(1);
  }
}

}  // namespace
}  // namespace game
