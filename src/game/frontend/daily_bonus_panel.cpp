/*
 * Builds the daily bonus dialog: a dimming shade, a titled box and a row of reward cards.
 * buildDailyBonusDialog makes the frame and calls buildDailyBonusContent, which adds the
 * DailyBonus component to the host and registers each card's type, amount and button with it. A
 * click on a card plays the sound, then passes the card's index to GiveBonus, so cards and
 * registered bonuses must keep the same order.
 */
#include "game/frontend/daily_bonus_panel.h"

#include <cctype>

#include "game/frontend/bonus_pictures.h"
#include "game/frontend/screen_dressing.h"

namespace game {
namespace {

using ui::Anchor;
using ui::Palette;

constexpr dl::Vec2 kCardSize{170, 240};  // as seen at rest
// At the pulse's 0.4 a card is about 189 wide instead of 170, some 9 more on each side, so a
// swollen card still stays clear of its neighbours.
constexpr float kCardGap = 24;

// A card built at its drawn size divided by the rest scale, then scaled down to it.
dl::GameObject& card(ui::Kit& kit, dl::GameObject& row, int index, int count,
                     const DailyBonusEntry& entry, std::function<void()> onClick) {
  // About 2.78. Sizes and offsets inside the card are multiplied by it too, or they would come out
  // at 0.36 of the intended size.
  const float k = 1.0f / kBonusCardRestScale;
  // Centres the row on 0: six cards stand 194 apart from -485 to 485, and their outer edges at 570
  // just fit the row's half width of 575. A seventh card would stick out.
  float x = (index - (count - 1) * 0.5f) * (kCardSize.x + kCardGap);
  dl::GameObject& button = kit.button(row, "Entry" + std::to_string(index), "", Anchor::Center,
                                      {x, 0}, kCardSize * k, Palette::text, std::move(onClick));
  bool bike = entry.type == BonusType::bike;
  button.getComponent<dl::Image>()->sprite =
      bike ? bonusCardPicture({0.2f, 0.5f, 0.95f, 1}, {0.08f, 0.18f, 0.45f, 1})
           : bonusCardPicture({0.95f, 0.55f, 0.1f, 1}, {0.55f, 0.22f, 0.04f, 1});
  button.getComponent<dl::Button>()->interactable = false;  // until an offer arranges the row
  kit.label(button, "Day", "DAY " + std::to_string(index + 1), Anchor::Top, {0, -14 * k},
            {kCardSize.x * k, 44 * k}, 34 * k, Palette::text, true);
  dl::GameObject& picture =
      kit.panel(button, "Picture", Anchor::Center, {0, 6 * k},
                bike ? dl::Vec2{150 * k, 94 * k} : dl::Vec2{96 * k, 96 * k}, Palette::text);
  picture.getComponent<dl::Image>()->sprite = bike ? bikePicture(entry.paint) : coinPicture();
  // The picture lies over the button and must not catch the pointer in its place.
  picture.getComponent<dl::Image>()->raycastTarget = false;
  // Long bike names get smaller letters to suit the 160 wide caption; size() counts bytes, not
  // letters.
  float captionSize = entry.caption.size() > 7 ? 22 : 32;
  kit.label(button, "Caption", entry.caption, Anchor::Bottom, {0, 14 * k}, {160 * k, 44 * k},
            captionSize * k, bike ? Palette::text : Palette::gold, true);
  button.transform().setLocalScale(dl::Vec3(kBonusCardRestScale));
  return button;
}

}  // namespace

DailyBonus& buildDailyBonusContent(ui::Kit& kit, dl::GameObject& host, dl::GameObject& panel,
                                   dl::GameObject& box, const std::vector<DailyBonusEntry>& entries,
                                   float rowY, std::function<void()> click) {
  auto& bonus = host.addComponent<DailyBonus>();
  // The click handlers hold this reference rather than the component itself, so a click after the
  // component is gone gives nothing.
  dl::Ref<DailyBonus> ref(bonus);
  bonus.dailyBonusUIObject = panel;
  // Placed from the row's top edge: with rowY = -50 the cards end at 70 and the hint is centred at
  // 112.
  kit.label(box, "Hint", "Come back every day: the rewards grow!", Anchor::Center,
            {0, rowY + kCardSize.y * 0.5f + 42}, {1100, 56}, 40, {1, 1, 1, 0.85f});
  dl::GameObject& row = kit.rect(box, "Entries", Anchor::Center, {0, rowY}, {1150, kCardSize.y});
  int count = static_cast<int>(entries.size());
  for (int i = 0; i < count; ++i) {
    dl::GameObject& b = card(kit, row, i, count, entries[i], [ref, i, click] {
      if (click) click();
      if (ref) ref->GiveBonus(i);
    });
    bonus.dailyBonuses.push_back(
        {entries[i].type, entries[i].amount, *b.getComponent<dl::Button>()});
  }
  return bonus;
}

std::vector<DailyBonusEntry> menuDailyBonusEntries(const Garage& garage) {
  auto bike = [&](int n, std::vector<DailyBonusEntry>& out) {
    // A missing bike leaves no gap, so later entries move up a day: with one bike in the garage
    // the four coin rewards become days 1 to 4.
    if (n >= static_cast<int>(garage.bikes.size())) return;
    std::string name = garage.bikes[n].name;
    for (char& ch : name)
      ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    out.push_back({BonusType::bike, n, name, garage.bikes[n].look.paint});
  };
  std::vector<DailyBonusEntry> entries = {{BonusType::Coins, 500, "500", {}},
                                          {BonusType::Coins, 1000, "1000", {}}};
  bike(1, entries);
  entries.push_back({BonusType::Coins, 2000, "2000", {}});
  entries.push_back({BonusType::Coins, 3000, "3000", {}});
  bike(2, entries);
  return entries;
}

DailyBonus& buildDailyBonusDialog(ui::Kit& kit, dl::GameObject& canvas, dl::GameObject& host,
                                  const std::vector<DailyBonusEntry>& entries,
                                  std::function<void()> click) {
  const dl::Vec2 size{1240, 580};
  dl::GameObject& shade =
      kit.panel(canvas, "DailyBonus", Anchor::Stretch, {0, 0}, {0, 0}, Palette::dim);
  // Opaque: it opens over the menu, whose tagline must not show through its title.
  dl::GameObject& box = kit.panel(shade, "Panel", Anchor::Center, {0, 0}, size, Palette::panel);
  kit.panel(box, "Stripe", Anchor::Top, {0, 0}, {size.x, 14}, Palette::gold);
  kit.label(box, "HowTo", "Pick today's card to claim it.", Anchor::Bottom, {0, 40}, {1000, 50}, 34,
            {1, 1, 1, 0.6f});
  kit.heading(box, "Title", "DAILY BONUS", Anchor::Top, {0, -36}, {size.x - 60, 100}, 80,
              Palette::gold);
  fadeIn(shade, Palette::dim.a);
  popIn(box);
  DailyBonus& bonus = buildDailyBonusContent(kit, host, shade, box, entries, -50, click);
  // The panel can also open with nothing to claim (the welcome bonus shows it whatever the day's
  // check found): a way out, which leaves the offer as it stands.
  dl::Ref<dl::GameObject> panel(shade);
  kit.button(box, "Later", "LATER", Anchor::TopRight, {-24, -34}, {170, 70}, Palette::neutral,
             [panel, click] {
               if (click) click();
               if (panel) panel->setActive(false);
             });
  // Only the shade is hidden. The DailyBonus component sits on the host, outside the shade, so
  // hiding the panel does not switch it off.
  shade.setActive(false);
  return bonus;
}

}  // namespace game
