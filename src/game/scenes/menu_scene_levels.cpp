// The mode selection with its three tier cards and the three level lists.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine_services.h"
#include "game/frontend/bonus_pictures.h"
#include "game/frontend/screen_dressing.h"
#include "game/frontend/stunt_pictures.h"
#include "game/frontend/tween_manager_component.h"
#include "game/gameplay/best_times.h"
#include "game/scenes/level_preview.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/state/game_constant.h"

namespace game::menu {
namespace {

using ui::Anchor;
using ui::Palette;

constexpr int kCardsPerMode = 5;  // racing and mega-ramp levels 1 to 5
constexpr dl::Vec2 kCardSize{280, 380};
constexpr dl::Vec2 kPictureSize{260, 146};  // 16:9, as the pictures are drawn

struct Tier {
  const char* name;
  const char* title;
  const char* detail;
  dl::Color color;
  void (Menus_Script_Handler::*open)();
};

const Tier kTiers[] = {
    {"Beginner", "BEGINNER", "RACING\n5 levels", Palette::go, &Menus_Script_Handler::BiggnerLevels},
    {"Amateur", "AMATEUR", "MEGA RAMP\n5 levels", Palette::accent,
     &Menus_Script_Handler::AmateurLevels},
    {"Pro", "PRO", "TIME TRIAL\n1 level", Palette::stop, &Menus_Script_Handler::ProLevels},
};

// A card: a panel that clicks, with no label of its own (its children say what it is).
dl::GameObject& cardButton(Build& b, dl::GameObject& parent, const std::string& name,
                           dl::Vec2 position, dl::Vec2 size, std::function<void()> onClick) {
  dl::GameObject& card = b.kit.panel(parent, name, Anchor::Center, position, size, kCard);
  shade(card, {0.2f, 0.22f, 0.27f, 1}, {0.1f, 0.11f, 0.14f, 1});
  card.addComponent<dl::Button>().onClick = std::move(onClick);
  return card;
}

void backButton(Build& b, dl::GameObject& parent, std::function<void()> action) {
  b.kit.button(parent, "Back", "BACK", Anchor::TopLeft, {30, -170 - kBannerRoom}, {220, 90},
               Palette::neutral, std::move(action));
}

// The levels' pictures, read from their files one a frame once the menu has shown (a level list
// is never the first screen): reading all eleven while the menu was built held its first frame
// back by about 25 ms.
class CardPictures : public dl::Component {
 public:
  struct Waiting {
    dl::Ref<dl::Image> image;
    int mode, number;
  };
  std::vector<Waiting> waiting;

 protected:
  void frameStep() override {
    if (++frames_ <= kFramesFirst) return;
    while (next_ < waiting.size()) {
      const Waiting& w = waiting[next_++];
      dl::Image* image = w.image.get();
      if (!image) continue;
      if (dl::TexturePtr picture = loadLevelPreview(w.mode, w.number)) {
        image->sprite = picture;
        image->color = Palette::text;
      }
      return;
    }
    setEnabled(false);
  }

 private:
  static constexpr int kFramesFirst = 2;  // the menu's first frames show it as fast as they can
  int frames_ = 0;
  size_t next_ = 0;
};

// The level's picture across the top of its card, drawn from the level file when the game was
// built; a band of the tier's colour stands in when the build drew none (a level added since).
void cardPicture(Build& b, dl::GameObject& card, int mode, int number, const dl::Color& color) {
  dl::GameObject& frame = b.kit.panel(card, "Picture", Anchor::Top, {0, -10}, kPictureSize,
                                      {color.r * 0.4f, color.g * 0.4f, color.b * 0.4f, 1});
  auto* image = frame.getComponent<dl::Image>();
  image->raycastTarget = false;
  auto* pictures = b.canvas.getComponent<CardPictures>();
  if (!pictures) pictures = &b.canvas.addComponent<CardPictures>();
  pictures->waiting.push_back({dl::Ref<dl::Image>(image), mode, number});
}

// Three stars under the number: gold for each one earned, grey outlines for the rest.
void starRow(Build& b, dl::GameObject& card, int earned) {
  dl::GameObject& row = b.kit.rect(card, "Stars", Anchor::Top, {0, -214}, {200, 46});
  for (int i = 0; i < 3; ++i) {
    dl::GameObject& star = b.kit.panel(row, "Star" + std::to_string(i), Anchor::Center,
                                       {(i - 1) * 56.0f, 0}, {46, 46}, Palette::text);
    star.getComponent<dl::Image>()->sprite = i < earned ? starPicture() : starOutlinePicture();
    star.getComponent<dl::Image>()->raycastTarget = false;
  }
}

dl::GameObject& levelCard(Build& b, dl::GameObject& list, int mode, int k, const dl::Color& color) {
  dl::Ref<Menus_Script_Handler> r = b.ref;
  const int number = k + 1;
  dl::GameObject& card = cardButton(b, list, "Card" + std::to_string(k), {(k - 2) * 310.0f, 0},
                                    kCardSize, [r, number] {
                                      if (r) r->PlayLevel(number);
                                    });
  cardPicture(b, card, mode, number, color);
  b.kit.panel(card, "Stripe", Anchor::Top, {0, -156}, {kPictureSize.x, 6}, color);
  b.kit.heading(card, "Number", "LEVEL " + std::to_string(number), Anchor::Top, {0, -166},
                {190, 48}, 50);
  starRow(b, card, storedStars(prefsOf(b.engine), mode, number));
  // The lock overlay, over the rest: the menu shows it on a card that is closed (the pro tier's
  // card never is). It dims the picture and puts a padlock beside the number, which stays
  // readable.
  dl::GameObject& lock = b.kit.rect(card, "Lock", Anchor::Stretch, {0, 0}, {0, 0});
  b.kit.panel(lock, "Shade", Anchor::Top, {0, -10}, kPictureSize, {0.02f, 0.02f, 0.03f, 0.7f})
      .getComponent<dl::Image>()
      ->raycastTarget = false;
  dl::GameObject& padlock =
      b.kit.panel(lock, "Padlock", Anchor::Top, {-114, -166}, {36, 44}, Palette::text);
  padlock.getComponent<dl::Image>()->sprite = lockPicture();
  padlock.getComponent<dl::Image>()->raycastTarget = false;
  b.kit.heading(lock, "Caption", "LOCKED", Anchor::Bottom, {0, 40}, {240, 56}, 54);
  lock.setActive(false);
  // The level's best over every bike, at the card's foot (pro: the most time left).
  const int bikes = std::max(1, static_cast<int>(b.garage.bikes.size()));
  if (auto best = bestOverBikes(prefsOf(b.engine), mode, number, bikes)) {
    dl::GameObject& band =
        b.kit.panel(card, "Best", Anchor::Bottom, {0, 14}, {256, 80}, {0, 0, 0, 0.45f});
    b.kit.label(band, "Caption", moreIsBetter(mode) ? "MOST LEFT" : "BEST", Anchor::Top, {0, -4},
                {250, 30}, 24, {1, 1, 1, 0.7f}, true);
    b.kit.heading(band, "Time", hundredthsFigure(*best), Anchor::Bottom, {0, 4}, {250, 44}, 50,
                  Palette::gold);
  }
  return card;
}

dl::GameObject& levelList(Build& b, const std::string& name, const Tier& tier, int mode, int cards,
                          std::vector<dl::Ref<dl::GameObject>>* cardList) {
  dl::GameObject& list = b.kit.rect(b.canvas, name, Anchor::Stretch, {0, 0}, {0, 0});
  backdrop(b, list, std::string(tier.title) + " LEVELS");
  backButton(b, list, b.call(&Menus_Script_Handler::backButton));
  std::vector<dl::GameObject*> built;
  for (int k = 0; k < cards; ++k) {
    dl::GameObject& card = levelCard(b, list, mode, k, tier.color);
    if (cardList) cardList->push_back(card);
    built.push_back(&card);
  }
  if (cards == 1) {
    // The pro tier's one level sits in the middle.
    dl::Transform* only = list.transform().find("Card0");
    only->gameObject().getComponent<dl::RectTransform>()->anchoredPosition = {0, 0};
  }
  playerLevelRow(b, list, mode);
  // Each time the list opens its cards rise into place one after another.
  for (size_t k = 0; k < built.size(); ++k)
    riseIn(*built[k], 500).positionDelay = 0.06f * float(k);
  list.setActive(false);
  return list;
}

}  // namespace

void buildLevelScreens(Build& b) {
  dl::GameObject& modes = b.kit.rect(b.canvas, "ModeSelection", Anchor::Stretch, {0, 0}, {0, 0});
  backdrop(b, modes, "CHOOSE YOUR TIER");
  backButton(b, modes, b.call(&Menus_Script_Handler::backFromModeSelection));
  for (int i = 0; i < 3; ++i) {
    const Tier& t = kTiers[i];
    dl::GameObject& card =
        cardButton(b, modes, t.name, {(i - 1) * 500.0f, -90}, {450, 560}, b.call(t.open));
    b.kit.panel(card, "Stripe", Anchor::Top, {0, 0}, {450, 150}, t.color);
    b.kit.heading(card, "Title", t.title, Anchor::Top, {0, -30}, {380, 100}, 100);
    b.kit.label(card, "Detail", t.detail, Anchor::Center, {0, -40}, {420, 200}, 48, {1, 1, 1, 0.8f},
                true);
    riseIn(card, 600).positionDelay = 0.08f * float(i);
  }
  modes.setActive(false);
  b.msh.mode_selection = modes;

  b.msh.level_selection_Bigner =
      levelList(b, "LevelsBeginner", kTiers[0], 0, kCardsPerMode, &b.msh.raceMode);
  b.msh.level_selection_Amteur =
      levelList(b, "LevelsAmateur", kTiers[1], 1, kCardsPerMode, &b.msh.diruZareMode);
  b.msh.level_selection_Pro = levelList(b, "LevelsPro", kTiers[2], 2, 1, nullptr);

  // The two video offers of the level lists, over whichever list is up.
  dl::GameObject& unlock =
      b.kit.button(b.canvas, "UnlockNext", "VIDEO: OPEN NEXT LEVEL", Anchor::Bottom, {-330, 60},
                   {620, 110}, Palette::accent, b.call(&Menus_Script_Handler::showRewardedAd));
  unlock.setActive(false);
  b.msh.unlockLevelsButton = unlock;
  for (dl::GameObject* list : {b.msh.level_selection_Bigner.get(),
                               b.msh.level_selection_Amteur.get(), b.msh.level_selection_Pro.get()})
    b.kit.button(*list, "FreeCoins", "FREE COINS: +500", Anchor::Bottom, {330, 60}, {620, 110},
                 Palette::neutral, b.call(&Menus_Script_Handler::showRewardedAd_Coins));
}

}  // namespace game::menu
