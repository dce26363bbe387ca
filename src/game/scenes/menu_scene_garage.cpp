// The bike and rider screens over their showrooms.
#include <cstdio>
#include <string>

#include "engine/core/prefs.h"
#include "game/frontend/bonus_pictures.h"
#include "game/frontend/menu_pictures.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/showroom.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace game::menu {
namespace {

using ui::Anchor;
using ui::Palette;

// Formats with one digit after the point, rounded rather than cut: 4.26 gives "4.3". The write is
// bounded by the buffer, so an overlong result is shortened but still terminated.
std::string oneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

// A bar filled to `fraction` (0..1).
void bar(Build& b, dl::GameObject& parent, const std::string& name, dl::Vec2 position,
         float fraction, const dl::Color& color) {
  // The track is a faint white strip of fixed size; the fill is its child, so the fill's anchors
  // are measured against these 500 by 22 units.
  dl::GameObject& track =
      b.kit.panel(parent, name, Anchor::TopLeft, position, {500, 22}, {1, 1, 1, 0.15f});
  dl::GameObject& fill = b.kit.panel(track, "Fill", Anchor::Left, {0, 0}, {0, 22}, color);
  auto& r = *fill.getComponent<dl::RectTransform>();
  r.anchorMin = {0, 0};
  // The right anchor sets the filled share of the track: 0.5 fills 250 of the 500 units. The clamp
  // keeps a sliver of 0.03 (15 units) for figures at or below the bottom of the scale and stops
  // the fill at the track's end for figures beyond the top.
  r.anchorMax = {std::clamp(fraction, 0.03f, 1.0f), 1};
  r.pivot = {0, 0.5f};
  // With no extra size the fill is exactly as large as the span between its anchors, replacing the
  // size given when the panel was made.
  r.sizeDelta = {0, 0};
}

// The stats panel of one bike: its name and the figures it really rides to.
dl::GameObject& statsPanel(Build& b, dl::GameObject& parent, int index, const BikeSpec& bike) {
  // Each bike's figures fill the same parent from edge to edge, so these objects lie on top of one
  // another and are meant to be shown one at a time.
  dl::GameObject& p =
      b.kit.rect(parent, "Stats" + std::to_string(index), Anchor::Stretch, {0, 0}, {0, 0});
  b.kit.label(p, "Name", bike.name, Anchor::TopLeft, {30, -20}, {500, 80}, 60, Palette::text, true,
              dl::TextAlign::Left);
  b.kit.label(p, "TopSpeedCaption", "TOP SPEED", Anchor::TopLeft, {30, -110}, {300, 50}, 36,
              {1, 1, 1, 0.7f}, true, dl::TextAlign::Left);
  // Adding a half before the cast rounds to the nearest whole number: 179.6 shows as 180, where
  // the cast alone would give 179.
  b.kit.label(p, "TopSpeed", std::to_string(static_cast<int>(bike.figures.topSpeed + 0.5f)),
              Anchor::TopLeft, {330, -110}, {200, 50}, 40, Palette::gold, true,
              dl::TextAlign::Right);
  // The scale runs from 120 to 220: a top speed of 170 gives 0.5, half a bar. Figures outside that
  // range are held by the clamp in bar().
  bar(b, p, "TopSpeedBar", {30, -165}, (bike.figures.topSpeed - 120.0f) / 100.0f, Palette::accent);
  b.kit.label(p, "AccelerationCaption", "0-100", Anchor::TopLeft, {30, -200}, {300, 50}, 36,
              {1, 1, 1, 0.7f}, true, dl::TextAlign::Left);
  b.kit.label(p, "ZeroTo100", oneDecimal(bike.figures.zeroTo100) + " s", Anchor::TopLeft,
              {330, -200}, {200, 50}, 40, Palette::gold, true, dl::TextAlign::Right);
  // Quicker is fuller: 10 s reads empty, 4 s full.
  bar(b, p, "AccelerationBar", {30, -255}, (10.0f - bike.figures.zeroTo100) / 6.0f, Palette::go);
  // The first bike's panel starts visible, matching the first entry in the lists that
  // buildBikeScreen fills.
  p.setActive(index == 0);
  return p;
}

// Makes one of the two side buttons. Both call the same handler and differ only in the direction
// word they pass, "Right" or "Left", so the handler must know exactly these words.
dl::GameObject& arrow(Build& b, dl::GameObject& parent, const std::string& name, bool right,
                      SelectionScreen& screen) {
  dl::Ref<SelectionScreen> s(screen);
  const std::string direction = right ? "Right" : "Left";
  return b.kit.button(parent, name, right ? ">" : "<", right ? Anchor::Right : Anchor::Left,
                      {right ? -40.0f : 40.0f, 60}, {150, 200}, {0, 0, 0, 0.55f}, [s, direction] {
                        if (s) s->SelectionButtonEvent(direction);
                      });
}

// The lock panel (padlock, caption, price as its third child), the unlock and select controls
// and the insufficient-coins prompt: the same on both screens.
void lockAndSelect(Build& b, dl::GameObject& screen, SelectionScreen& s, const char* selectText) {
  // The callbacks outlive this call, so they copy this reference and test it on each click instead
  // of capturing the parameter itself.
  dl::Ref<SelectionScreen> ref(s);
  // Between the stats panel and UNLOCK even on a square window.
  dl::GameObject& lock = b.kit.panel(screen, "Locked", Anchor::Bottom, {70, 40}, {380, 150}, kBar);
  b.kit.panel(lock, "Padlock", Anchor::Left, {30, 0}, {80, 96}, Palette::text)
      .getComponent<dl::Image>()
      ->sprite = lockPicture();
  b.kit.label(lock, "Caption", "PRICE", Anchor::Top, {50, -14}, {260, 50}, 34, {1, 1, 1, 0.7f},
              true);
  // Padlock, Caption and Price are made in this order so that the price is the third child.
  // Anything new in the panel belongs after it, as the coin and the tag are.
  b.kit.label(lock, "Price", "0", Anchor::Bottom, {90, 14}, {180, 80}, 64, Palette::gold, true,
              dl::TextAlign::Left);
  // The price is in coins: a coin before the figure.
  b.kit.panel(lock, "Coin", Anchor::Bottom, {-40, 26}, {56, 56}, Palette::text)
      .getComponent<dl::Image>()
      ->sprite = coinPicture();
  // A price tag before the caption.
  dl::GameObject& tag = b.kit.panel(lock, "Tag", Anchor::Top, {-40, -18}, {40, 40}, Palette::gold);
  tag.getComponent<dl::Image>()->sprite = iconPicture(Icon::Price);
  tag.getComponent<dl::Image>()->raycastTarget = false;
  lock.setActive(false);
  s.carLocked = lock;
  dl::GameObject& unlock = b.kit.button(screen, "Unlock", "UNLOCK", Anchor::BottomRight, {-30, 40},
                                        {420, 140}, Palette::accent, [ref] {
                                          if (ref) ref->unlockCar();
                                        });
  // UNLOCK has the same corner, offset and size as the select button below, so it starts hidden
  // and the two should not be shown together.
  unlock.setActive(false);
  s.unlockButton = unlock;
  s.selectButton = b.kit.button(screen, "Select", selectText, Anchor::BottomRight, {-30, 40},
                                {420, 140}, Palette::go, [ref] {
                                  if (ref) ref->selectCurrentCar();
                                });
  dl::GameObject& prompt = modal(b, screen, "InsufficientCoins", {900, 480}, "NOT ENOUGH COINS");
  b.kit.label(prompt, "Text", "Get more coins in the store?", Anchor::Center, {0, 30}, {800, 70},
              46);
  b.kit
      .button(prompt, "Cancel", "CANCEL", Anchor::Bottom, {-190, 40}, {320, 100}, Palette::neutral,
              [ref] {
                if (ref) ref->notOpenStore();
              })
      .getComponent<dl::Button>()
      ->isCancel = true;
  b.kit.button(prompt, "Store", "STORE", Anchor::Bottom, {190, 40}, {320, 100}, Palette::go, [ref] {
    if (ref) ref->openStore();
  });
  // The text and buttons hang from the object modal() returned; its parent is what the screen
  // keeps, so switching that one object shows or hides the prompt as a whole.
  s.insufficientCoins = prompt.transform().parent()->gameObject();
}

void header(Build& b, dl::GameObject& screen, const std::string& title,
            std::function<void()> back) {
  // Far wider than the layout needs, so that the strip still reaches both sides of a very wide
  // window.
  b.kit.panel(screen, "Header", Anchor::Top, {0, 0}, {4000, kHeaderHeight}, kBar);
  // Narrow enough to keep clear of BACK and the coin bar on a square window.
  b.kit.label(screen, "Title", title, Anchor::Top, {0, -25 - kBannerRoom}, {600, 100}, 72,
              Palette::text, true);
  b.kit.button(screen, "Back", "BACK", Anchor::TopLeft, {30, -30 - kBannerRoom}, {220, 90},
               Palette::neutral, std::move(back));
}

}  // namespace

// Builds both screens switched off and hands their parts to the menu handler and the two selection
// components. Both showrooms must already have a "Stand" child holding their models, in the same
// order as the garage's bikes and riders, because models, stats and cards are matched by index.
void buildBikeScreen(Build& b, dl::GameObject& showroom, dl::GameObject& riderShowroom) {
  const Garage& g = b.garage;
  // --- the bike screen
  dl::GameObject& screen = b.kit.rect(b.canvas, "BikeScreen", Anchor::Stretch, {0, 0}, {0, 0});
  // Switched off before the component is added and not switched on here, so every field is filled
  // in by the time the screen opens.
  screen.setActive(false);
  auto& vsh = screen.addComponent<VehicleSelection_Handler>();
  dl::Ref<VehicleSelection_Handler> v(vsh);
  b.msh.vsh = vsh;
  b.msh.vehicleSelection_Canvas = screen;
  b.msh.vehicleSelection_Showroom = showroom;
  header(b, screen, "CHOOSE YOUR BIKE", [v] {
    if (v) v->backVehicleSelection();
  });
  b.msh.vehicleSelectionCoinBar = coinBar(b, screen, "CoinBar");
  // Looked up by path from the canvas, so renaming the screen or its coin bar means changing this
  // string too.
  vsh.coinBar = b.canvas.transform().find("BikeScreen/CoinBar")->gameObject();
  vsh.videoCoins =
      b.kit.button(screen, "VideoCoins", "VIDEO: +500", Anchor::TopRight, {-30, -160 - kBannerRoom},
                   {380, 80}, Palette::accent, b.call(&Menus_Script_Handler::showRewardedAd_Coins));
  vsh.leftButton = arrow(b, screen, "Left", false, vsh);
  vsh.rightButton = arrow(b, screen, "Right", true, vsh);
  dl::GameObject& stats =
      b.kit.panel(screen, "Stats", Anchor::BottomLeft, {30, 40}, {560, 300}, kBar);
  // Each bike adds one entry to both lists, keeping them the same length and in garage order.
  for (size_t i = 0; i < g.bikes.size(); ++i) {
    vsh.cameraLookAt_ZAxis.push_back(0.0f);
    vsh.vehicleStats.push_back(statsPanel(b, stats, static_cast<int>(i), g.bikes[i]));
  }
  for (dl::Transform* t : showroom.transform().find("Stand")->children())
    vsh.vehicle.push_back(t->gameObject());
  lockAndSelect(b, screen, vsh, "RIDE");

  // --- the rider screen
  dl::GameObject& riders = b.kit.rect(b.canvas, "RiderScreen", Anchor::Stretch, {0, 0}, {0, 0});
  riders.setActive(false);
  auto& gs = riders.addComponent<gorillaSelection>();
  dl::Ref<gorillaSelection> gr(gs);
  // This component holds its own screen and showroom, whereas those of the bike screen are held by
  // the menu handler.
  gs.GorillaSelecionScreen = riders;
  gs.GorilaObjects = riderShowroom;
  header(b, riders, "CHOOSE YOUR RIDER", [gr] {
    if (gr) gr->backVehicleSelection();
  });
  b.msh.GorilaSelectionCoinBar = coinBar(b, riders, "CoinBar");
  gs.leftButton = arrow(b, riders, "Left", false, gs);
  gs.rightButton = arrow(b, riders, "Right", true, gs);
  dl::GameObject& names =
      b.kit.panel(riders, "Name", Anchor::BottomLeft, {30, 40}, {560, 150}, kBar);
  for (size_t i = 0; i < g.riders.size(); ++i) {
    gs.cameraLookAt_ZAxis.push_back(0.0f);
    dl::GameObject& card =
        b.kit.rect(names, "Rider" + std::to_string(i), Anchor::Stretch, {0, 0}, {0, 0});
    b.kit.label(card, "Name", g.riders[i].name, Anchor::Center, {0, 0}, {500, 100}, 72,
                Palette::text, true);
    // The name cards overlap like the bike stats, so only the first starts visible.
    card.setActive(i == 0);
    gs.riderCards.push_back(card);
  }
  // The rider models go into the list named vehicle, at the same index as their name card.
  for (dl::Transform* t : riderShowroom.transform().find("Stand")->children())
    gs.vehicle.push_back(t->gameObject());
  lockAndSelect(b, riders, gs, "RIDE");

  // From the bike screen: this bike, then a rider. The control sits on the select control, so
  // it is offered only for a bike that can be ridden.
  dl::Ref<dl::GameObject> bikeScreen(screen), bikeRoom(showroom), riderScreen(riders),
      riderRoom(riderShowroom);
  // Being a child of the select button, it disappears whenever that button is hidden.
  dl::GameObject& pick =
      b.kit.button(*vsh.selectButton, "Riders", "CHOOSE RIDER", Anchor::Top, {0, 120}, {420, 100},
                   Palette::neutral, [v, bikeScreen, bikeRoom, riderScreen, riderRoom] {
                     menuClick();
                     // The lock is checked again at the click, so a locked bike is neither stored
                     // nor taken on to the rider screen.
                     if (!v || !v->isUnlocked(v->shownId)) return;
                     // The choice is set for the running game and also written to the preferences
                     // under the selected bike's key.
                     GameConstant::vehicleNo = v->shownId;
                     v->prefs().setInt(keys::kSelectedCar.str(), v->shownId);
                     // The bike screen and its showroom go off before the rider pair comes on, so
                     // the two showrooms are not on together.
                     if (bikeScreen) bikeScreen->setActive(false);
                     if (bikeRoom) bikeRoom->setActive(false);
                     if (riderRoom) riderRoom->setActive(true);
                     if (riderScreen) riderScreen->setActive(true);
                   });
  auto& pickRect = *pick.getComponent<dl::RectTransform>();
  // These settings replace the placement passed to button(): the bottom edge is pinned to the
  // middle of the select button's top edge, 20 units above it, whatever that button's height.
  pickRect.anchorMin = pickRect.anchorMax = {0.5f, 1.0f};
  pickRect.pivot = {0.5f, 0.0f};
  pickRect.anchoredPosition = {0, 20};
}

}  // namespace game::menu
