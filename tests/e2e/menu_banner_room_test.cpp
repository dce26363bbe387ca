// The menus show a full-width banner along the top edge: no screen's title, button or coin bar
// may sit under it, on a wide or a narrow window.
#include <functional>

#include "e2e/ride_support.h"
#include "e2e/screen_fit.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/ads/banner_layout.h"

namespace dl::test {
namespace {

class MenuBannerRoom : public GameRun {
 protected:
  // Every text and control below `root` that the banner's strip covers.
  std::vector<std::string> underTheBanner(GameObject& root, float bannerBottomPx) {
    std::vector<std::string> covered;
    UiSystem& ui = engine().system<UiSystem>();
    std::function<void(Transform&, const std::string&)> visit = [&](Transform& t,
                                                                    const std::string& path) {
      GameObject& o = t.gameObject();
      bool shown = o.getComponent<Text>() || o.getComponent<Button>();
      if (shown && ui.rectOf(o).min.y < bannerBottomPx - 0.5f) covered.push_back(path);
      for (Transform* child : t.children())
        visit(*child, path + "/" + child->gameObject().name());
    };
    visit(root.transform(), root.name());
    return covered;
  }
};

TEST_F(MenuBannerRoom, NoScreenPutsItsTitleOrControlsUnderTheTopBanner) {
  game::GameSetup setup;
  auto folder = game::registerGameScenes(engine(), setup);
  engine().loadScene(game::kMenuScene);
  ASSERT_TRUE(runUntil([&] { return engine().find("MenuCanvas") != nullptr; }, 10.0));
  for (const WindowShape& s : kWindowShapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    UiSystem& ui = engine().system<UiSystem>();
    ui.setScreenSize(s.width, s.height);
    // The banner's strip, measured the same way as the screens are.
    GameObject* strip = engine().find("AdOverlay/Banner0", true);
    ASSERT_NE(strip, nullptr);
    float bannerBottom = ui.rectOf(*strip).max().y;
    EXPECT_GT(bannerBottom, 0.0f);
    for (const char* path :
         {"MenuCanvas/MainMenu", "MenuCanvas/ModeSelection", "MenuCanvas/LevelsBeginner",
          "MenuCanvas/LevelsAmateur", "MenuCanvas/LevelsPro", "MenuCanvas/BikeScreen",
          "MenuCanvas/RiderScreen"}) {
      GameObject* screen = engine().find(path, true);
      ASSERT_NE(screen, nullptr) << path;
      EXPECT_EQ(underTheBanner(*screen, bannerBottom), std::vector<std::string>{}) << path;
    }
  }
}

// Every screen and dialog of the menu, and the consent question over it, at every window shape:
// texts inside their panels and clear of each other, controls apart, nothing under the banner.
TEST_F(MenuBannerRoom, EveryScreenAndDialogFitsAtEveryWindowShape) {
  game::GameSetup setup;
  auto folder = game::registerGameScenes(engine(), setup);
  engine().loadScene(game::kMenuScene);
  ASSERT_TRUE(runUntil([&] { return engine().find("Consent/Dialog") != nullptr; }, 15.0));
  GameObject* canvas = engine().find("MenuCanvas", true);
  ASSERT_NE(canvas, nullptr);
  std::vector<GameObject*> screens;
  for (Transform* child : canvas->transform().children())
    screens.push_back(&child->gameObject());
  screens.push_back(engine().find("Consent/Dialog", true));
  UiSystem& ui = engine().system<UiSystem>();
  ScreenFit fit(ui);
  for (const WindowShape& s : kWindowShapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    ui.setScreenSize(s.width, s.height);
    const float bannerBottom = ui.rectOf(*engine().find("AdOverlay/Banner0", true)).max().y;
    for (GameObject* screen : screens) {
      EXPECT_EQ(fit.misfits(*screen), std::vector<std::string>{}) << screen->name();
      EXPECT_EQ(underTheBanner(*screen, bannerBottom), std::vector<std::string>{})
          << screen->name();
    }
  }
}

// A dialog opened over the main menu hides each of the menu's lines whole or leaves it whole: no
// line shows its two ends either side of the dialog. (A control's label goes with its control,
// which the dialog's shade shows out of reach.)
TEST_F(MenuBannerRoom, DialogsOverTheMainMenuCutNoTextInTwo) {
  game::GameSetup setup;
  auto folder = game::registerGameScenes(engine(), setup);
  engine().loadScene(game::kMenuScene);
  ASSERT_TRUE(runUntil([&] { return engine().find("MenuCanvas") != nullptr; }, 10.0));
  GameObject* main = engine().find("MenuCanvas/MainMenu", true);
  ASSERT_NE(main, nullptr);
  main->setActive(true);
  UiSystem& ui = engine().system<UiSystem>();
  ScreenFit fit(ui);
  for (const char* name :
       {"Settings", "Store", "ExitDialog", "DailyBonus", "RateDialog", "WelcomeBonus"}) {
    GameObject* dialog = engine().find(std::string("MenuCanvas/") + name, true);
    ASSERT_NE(dialog, nullptr) << name;
    dialog->setActive(true);
    engine().step(kFrame);
    for (const WindowShape& s : kWindowShapes) {
      ui.setScreenSize(s.width, s.height);
      std::function<void(Transform&)> visit = [&](Transform& t) {
        GameObject& o = t.gameObject();
        if (!o.activeInHierarchy() || o.getComponent<Button>()) return;
        const Text* text = o.getComponent<Text>();
        if (text && !text->text.empty()) {
          const UiRect drawn = fit.drawnBox(o, *text);
          const UiRect box = ui.rectOf(dialog->transform().find("Panel")->gameObject());
          EXPECT_TRUE(inside(drawn, box) || !overlaps(drawn, box))
              << name << " at " << s.width << "x" << s.height << " cuts " << text->text << " "
              << dl::test::box(drawn) << " by " << dl::test::box(box);
        }
        for (Transform* child : t.children())
          visit(*child);
      };
      visit(main->transform());
    }
    dialog->setActive(false);
    engine().step(kFrame);
  }
}

}  // namespace
}  // namespace dl::test
