// The mode selection with its three tier cards and the three level lists.
#include <algorithm>
#include <string>

#include "engine/core/engine_services.h"
#include "game/frontend/screen_dressing.h"
#include "game/frontend/tween_manager_component.h"
#include "game/gameplay/best_times.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/state/game_constant.h"

namespace game::menu {
namespace {

using ui::Anchor;
using ui::Palette;

constexpr int kCardsPerMode = 5;  // racing and mega-ramp levels 1 to 5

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
  card.addComponent<dl::Button>().onClick = std::move(onClick);
  return card;
}

void backButton(Build& b, dl::GameObject& parent, std::function<void()> action) {
  b.kit.button(parent, "Back", "BACK", Anchor::TopLeft, {30, -170 - kBannerRoom}, {220, 90},
               Palette::neutral, std::move(action));
}

dl::GameObject& levelCard(Build& b, dl::GameObject& list, int mode, int k, const dl::Color& color) {
  dl::Ref<Menus_Script_Handler> r = b.ref;
  const int number = k + 1;
  dl::GameObject& card = cardButton(b, list, "Card" + std::to_string(k), {(k - 2) * 310.0f, 10},
                                    {280, 340}, [r, number] {
                                      if (r) r->PlayLevel(number);
                                    });
  card.getComponent<dl::Image>()->color = {color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1};
  // The card's face is its own picture and text, so that its first child, the lock overlay,
  // draws over all of it. The overlay starts hidden: the menu shows it on a card that is closed
  // (the pro tier's card never is).
  auto& face = card.addComponent<dl::Text>();
  face.text = "LEVEL\n" + std::to_string(number);
  face.fontSize = 60;
  face.bold = true;
  dl::GameObject& lock =
      b.kit.panel(card, "Lock", Anchor::Stretch, {0, 0}, {0, 0}, {0.02f, 0.02f, 0.03f, 0.85f});
  b.kit.panel(lock, "Shackle", Anchor::Center, {0, 50}, {70, 70}, {0.6f, 0.62f, 0.66f, 1});
  b.kit.panel(lock, "Padlock", Anchor::Center, {0, 0}, {110, 90}, {0.8f, 0.82f, 0.86f, 1});
  b.kit.label(lock, "Caption", "LOCKED", Anchor::Bottom, {0, 30}, {260, 60}, 40, Palette::text,
              true);
  lock.setActive(false);
  // The level's best over every bike, under its title (pro: the most time left).
  const int bikes = std::max(1, static_cast<int>(b.garage.bikes.size()));
  if (auto best = bestOverBikes(prefsOf(b.engine), mode, number, bikes)) {
    dl::GameObject& band =
        b.kit.panel(card, "Best", Anchor::Bottom, {0, 22}, {250, 74}, {0, 0, 0, 0.45f});
    b.kit.label(band, "Caption", moreIsBetter(mode) ? "MOST LEFT" : "BEST", Anchor::Top, {0, -2},
                {250, 30}, 24, {1, 1, 1, 0.7f}, true);
    b.kit.label(band, "Time", hundredthsFigure(*best), Anchor::Bottom, {0, 2}, {250, 44}, 38,
                Palette::gold, true);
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
    only->gameObject().getComponent<dl::RectTransform>()->anchoredPosition = {0, 10};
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
    b.kit.label(card, "Title", t.title, Anchor::Top, {0, -30}, {420, 100}, 76, Palette::text, true);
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
