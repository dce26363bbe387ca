// The rate dialog, the splash and the scrolling texture.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/mesh.h"
#include "engine/ui/widgets.h"
#include "game/ads/service_config.h"
#include "game/frontend/rate_system.h"
#include "game/frontend/splash_video.h"
#include "game/level/texture_off_set.h"
#include "game/scenes/game_scenes.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

// A rate dialog put together by hand: a box with five stars and a submit button, and a thanks box
// beside it. Tests tap stars through the component and read the result from the star pictures, the
// boxes and the links the device recorded.
struct RateDialog : dl::test::EngineFixture {
  dl::GameObject* dialog = nullptr;
  RateSystem* rate = nullptr;
  std::vector<dl::Image*> stars;
  // The two textures only need to be different objects, since a star counts as lit when its sprite
  // is this very pointer.
  dl::TexturePtr lit = std::make_shared<dl::Texture>("lit", 1, 1);
  dl::TexturePtr unlit = std::make_shared<dl::Texture>("unlit", 1, 1);

  RateDialog() {
    engine.build([&](dl::Engine& e) {
      dialog = &e.createObject("RateDialog");
      dl::GameObject& box = e.createObject("RateUsBox", &dialog->transform());
      dl::GameObject& row = e.createObject("Stars", &box.transform());
      for (int i = 0; i < 5; ++i)
        stars.push_back(&e.createObject("Star", &row.transform()).addComponent<dl::Image>());
      dl::GameObject& submit = e.createObject("Submit", &box.transform());
      dl::GameObject& thanks = e.createObject("ThanksBox", &dialog->transform());
      // The references are filled in inside the same build call, so the component has them before
      // the first frame.
      rate = &dialog->addComponent<RateSystem>();
      rate->ClickedStar = lit;
      rate->UnclickedStar = unlit;
      rate->Stars = row;
      rate->RateUsBox = box;
      rate->ThanksBox = thanks;
      rate->SubmitButton = submit;
    });
  }
  int litStars() {
    int n = 0;
    for (dl::Image* s : stars)
      n += s->sprite == lit;
    return n;
  }
  bool shown(const dl::Ref<dl::GameObject>& o) { return o->activeSelf(); }
  const std::vector<std::string>& opened() {
    // The cast is unchecked and relies on the fixture running on the headless device, which
    // records links in a list.
    return static_cast<dl::HeadlessDevice&>(engine.device()).openedUrls;
  }
};

TEST_F(RateDialog, ThreeStarsThankAndOpenNothingFourOpenTheStorePage) {
  struct Case {
    int stars;
    bool opensStore;
  } cases[] = {{1, false}, {3, false}, {4, true}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    // Switching the dialog off and on clears the last case's rating, stars and submit button, so
    // the cases do not depend on each other.
    dialog->setActive(false);
    dialog->setActive(true);
    EXPECT_EQ(rate->starsRated, 0);
    EXPECT_EQ(litStars(), 0);
    EXPECT_FALSE(shown(rate->SubmitButton));
    // Five first, then the case's count, so stars must also go dark again: for the first case,
    // from 5 lit to 1.
    rate->starCliked(5);
    rate->starCliked(c.stars);  // a second tap changes the rating
    EXPECT_EQ(litStars(), c.stars);
    EXPECT_TRUE(shown(rate->SubmitButton));
    // The list of links grows across the cases, so each is measured against its length just before
    // submitting.
    size_t before = opened().size();
    rate->RateUsSubmit();
    EXPECT_FALSE(shown(rate->RateUsBox));
    EXPECT_TRUE(shown(rate->ThanksBox));
    // Has to stop the test on failure, because the last link is read next and the list could be
    // empty.
    ASSERT_EQ(opened().size(), before + (c.opensStore ? 1 : 0));
    if (c.opensStore) {
      EXPECT_EQ(opened().back(), ServiceConfig::current().links.storePage);
      EXPECT_TRUE(dl::logContains("opened link: " + opened().back()));
    }
  }
  // Opened again, the dialog asks afresh.
  dialog->setActive(false);
  dialog->setActive(true);
  EXPECT_TRUE(shown(rate->RateUsBox));
  EXPECT_FALSE(shown(rate->ThanksBox));
}

TEST_F(RateDialog, StarIndicesOutsideOneToFiveChangeNothing) {
  rate->starCliked(2);
  // 0 and 6 lie just outside the valid range on either side; the earlier rating of 2 must survive
  // both.
  rate->starCliked(0);
  rate->starCliked(6);
  EXPECT_EQ(rate->starsRated, 2);
  EXPECT_EQ(litStars(), 2);
}

struct SmallScreens : dl::test::EngineFixture {};

TEST_F(SmallScreens, TheSplashReachesTheMenuWithinTwoFrames) {
  engine.registerScene(kSplashScene,
                       [](dl::Engine& e) { e.createObject("Splash").addComponent<SplashVideo>(); });
  engine.registerScene(kMenuScene, [](dl::Engine& e) { e.createObject("Menu"); });
  engine.loadScene(kSplashScene);
  stepFrames(2);
  EXPECT_EQ(engine.activeSceneIndex(), kMenuScene);
  EXPECT_TRUE(engine.find("Menu"));
}

TEST_F(SmallScreens, TextureScrollsWithGameTimeOnItsOwnMaterialCopy) {
  auto shared = std::make_shared<dl::Material>();
  dl::MeshRenderer* renderer = nullptr;
  engine.build([&](dl::Engine& e) {
    dl::GameObject& o = e.createObject("Banner");
    renderer = &o.addComponent<dl::MeshRenderer>();
    renderer->material = shared;
    o.addComponent<TextureOffSet>();
  });
  stepGameSeconds(1.0);
  // The expected offset uses the engine's own fixed clock, as the time stepped may not be exactly
  // one second. At t = 1.0 it would be 1.0 - 0.2 = 0.8.
  double t = engine.time().fixedTime();
  EXPECT_NEAR(renderer->material->textureOffset.x, 1.0 - 0.2 * t, 1e-5);
  EXPECT_EQ(renderer->material->textureOffset.y, 0.0f);
  // The material handed in keeps its zero offset, so other objects drawn with it would not scroll
  // along.
  EXPECT_EQ(shared->textureOffset, dl::Vec2(0, 0));
}

}  // namespace
}  // namespace game
