// The menus show a full-width banner along the top edge: no screen's title, button or coin bar
// may sit under it, on a wide or a narrow window.
#include <functional>

#include "e2e/ride_support.h"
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

}  // namespace
}  // namespace dl::test
