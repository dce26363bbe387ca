/*
 * Mirrors the ad service's screen state onto widgets, once per frame. buildAdOverlay() creates the
 * canvas, a fixed set of banner strips and one full-screen panel, all hidden, and stores
 * references to them in the AdOverlay component. Its lateFrameStep() then takes a snapshot from
 * the service and shows, fills or hides those widgets to match, so the overlay keeps no ad state
 * of its own. Control goes the other way only through the close button, which asks the service to
 * close the ad; the panel disappears when a later snapshot no longer has one.
 */
#include "game/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/services/ad_network_host.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/banner_layout.h"
#include "game/ui/ui_kit.h"

namespace game {
namespace {

// Upper limit of banners drawn at once: lateFrameStep() walks the strips built here, so a fifth
// banner in the snapshot would have no strip.
constexpr int kBannerStrips = 4;
constexpr int kOverlayOrder = 1000;                          // above every screen of the game
constexpr dl::Color kAdBackdrop{0.08f, 0.08f, 0.14f, 1.0f};  // covers the game, as a real ad does
constexpr dl::Color kBannerColor{0.95f, 0.93f, 0.85f, 0.95f};
constexpr dl::Color kMarkColor{0.85f, 0.1f, 0.1f, 1.0f};

const char* kindName(dl::AdFormat f) {
  switch (f) {
    case dl::AdFormat::Rewarded:
      return "REWARDED VIDEO";
    case dl::AdFormat::RewardedInterstitial:
      return "REWARDED INTERSTITIAL";
    case dl::AdFormat::AppOpen:
      return "APP-OPEN AD";
    default:
      return "INTERSTITIAL";
  }
}

std::string countdownText(const dl::AdScreenState::FullScreen& f) {
  // Rounds up, so 4.2 seconds left reads 5 and the count reaches 0 only at the end. The small
  // subtraction keeps a value a hair above a whole number, such as 5.0000005, from reading 6.
  int secs = static_cast<int>(std::ceil(f.secondsLeft - 1e-6));
  // A rewarded ad's text follows the reward, not canClose, because closing early is possible but
  // costs the reward.
  if (f.rewarded) {
    if (f.rewardEarned) return "Reward earned - close to continue";
    return "Reward in " + std::to_string(secs) + " s  (closing now gives no reward)";
  }
  if (f.canClose) return "You can close this ad now";
  return "Close in " + std::to_string(secs) + " s";
}

// Places a strip for a banner of `size` at `position`.
void placeBanner(dl::RectTransform& r, dl::BannerSize size, dl::AdScreenPosition position) {
  // A smart banner stretches between anchors at the left and right edges, so its width delta is 0
  // and only the height is given. At the bottom, anchors and pivot have y 0 and the strip grows
  // upward from the edge.
  if (size == dl::BannerSize::SmartBanner) {
    bool top = position != dl::AdScreenPosition::Bottom;
    r.anchorMin = {0, top ? 1.0f : 0.0f};
    r.anchorMax = {1, top ? 1.0f : 0.0f};
    r.pivot = {0.5f, top ? 1.0f : 0.0f};
    r.sizeDelta = {0, kSmartBannerHeight};
  } else {
    // One point serves as both anchors and the pivot, which puts the rectangle flush inside the
    // canvas. For BottomRight, {1, 0} lays its lower right corner on the canvas's lower right
    // corner. Positions not named here use the top right.
    dl::Vec2 corner = position == dl::AdScreenPosition::BottomRight ? dl::Vec2{1, 0}
                      : position == dl::AdScreenPosition::Bottom    ? dl::Vec2{0.5f, 0}
                      : position == dl::AdScreenPosition::Top       ? dl::Vec2{0.5f, 1}
                                                                    : dl::Vec2{1, 1};
    r.anchorMin = r.anchorMax = r.pivot = corner;
    r.sizeDelta = kMediumRectangleSize;
  }
  // Strips are reused for different banners, so both branches and this line write each placement
  // field and nothing remains from the previous banner.
  r.anchoredPosition = {0, 0};
}

}  // namespace

void AdOverlay::awake() {
  if (!instance) {
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    engine().destroy(gameObject());
  }
}

void AdOverlay::lateFrameStep() {
  // A copy that is not the registered instance draws nothing, even if it gets a frame before it is
  // destroyed.
  if (instance.get() != this) return;
  // Read once per frame, so the panel and the banners show the same moment.
  dl::AdScreenState s = engine().system<dl::AdNetworkHost>().service().screen();
  if (fullScreen) {
    const bool on = s.fullScreen.has_value();
    // Switched only on a change, so an ad that stays up does not have its panel activated again
    // each frame.
    if (fullScreen->activeSelf() != on) fullScreen->setActive(on);
    if (on) {
      const auto& f = *s.fullScreen;
      if (title) title->text = kindName(f.format);
      if (countdown) countdown->text = countdownText(f);
      if (closeButton && closeButton->activeSelf() != f.canClose)
        closeButton->setActive(f.canClose);
      if (progress)
        if (auto* r = progress->getComponent<dl::RectTransform>()) {
          // With 12 of 30 seconds left, 0.6 has been played and the bar is 720 of 1200 wide. An ad
          // without a duration counts as fully played, which avoids dividing by zero, and the
          // clamp below keeps the bar inside its background.
          double played = f.seconds > 0 ? 1.0 - f.secondsLeft / f.seconds : 1.0;
          r->sizeDelta.x = kProgressWidth * static_cast<float>(std::clamp(played, 0.0, 1.0));
        }
    }
  }
  // Strips are matched to banners by index, not identity: when the first banner goes, the second
  // moves to strip 0 and is placed anew. Strips past the last banner are hidden.
  for (size_t i = 0; i < bannerStrips.size(); ++i) {
    dl::GameObject* strip = bannerStrips[i].get();
    if (!strip) continue;
    bool on = i < s.banners.size();
    if (strip->activeSelf() != on) strip->setActive(on);
    if (on)
      if (auto* r = strip->getComponent<dl::RectTransform>())
        placeBanner(*r, s.banners[i].size, s.banners[i].position);
  }
}

void buildAdOverlay(dl::Engine& e) {
  ui::Kit kit(e);
  dl::GameObject& canvas = kit.canvas("AdOverlay", kOverlayOrder);
  // A shown ad can be closed with keys too: its close control is the overlay's only control,
  // and Escape or a controller's B press it once it may be closed.
  auto& overlay = canvas.addComponent<AdOverlay>();

  // Banners first: a full-screen ad is drawn over them.
  for (int i = 0; i < kBannerStrips; ++i) {
    // Anchor and size are only a start; placeBanner() overwrites them when the strip is shown.
    dl::GameObject& strip = kit.panel(canvas, "Banner" + std::to_string(i), ui::Anchor::Top, {0, 0},
                                      {0, kSmartBannerHeight}, kBannerColor);
    // Lets the strip take the pointer, so a tap on a banner does not fall through to a control
    // beneath it.
    strip.getComponent<dl::Image>()->raycastTarget = true;
    dl::GameObject& tag =
        kit.panel(strip, "Mark", ui::Anchor::TopLeft, {8, -10}, {140, 44}, kMarkColor);
    kit.label(tag, "Label", "TEST AD", ui::Anchor::Stretch, {0, 0}, {0, 0}, 30, ui::Palette::text,
              true);
    kit.label(strip, "Text", "test banner", ui::Anchor::Stretch, {0, 0}, {0, 0}, 28,
              {0.1f, 0.1f, 0.1f, 1});
    strip.setActive(false);
    overlay.bannerStrips.push_back(strip);
  }
  dl::GameObject& panel =
      kit.panel(canvas, "FullScreen", ui::Anchor::Stretch, {0, 0}, {0, 0}, kAdBackdrop);
  dl::GameObject& mark =
      kit.panel(panel, "TestAdMark", ui::Anchor::TopLeft, {40, -40}, {360, 90}, kMarkColor);
  kit.label(mark, "Label", "TEST AD", ui::Anchor::Stretch, {0, 0}, {0, 0}, 60, ui::Palette::text,
            true);
  kit.label(panel, "Network", "Dirtline local test network - not a real advertisement",
            ui::Anchor::Top, {0, -160}, {1600, 60}, 40, {1, 1, 1, 0.7f});
  // Title and countdown start without text because lateFrameStep() writes both while an ad is up.
  overlay.title = kit.label(panel, "Title", "", ui::Anchor::Center, {0, 120}, {1600, 160}, 130,
                            ui::Palette::gold, true);
  overlay.countdown =
      kit.label(panel, "Countdown", "", ui::Anchor::Center, {0, -40}, {1600, 80}, 52);
  kit.panel(panel, "ProgressBack", ui::Anchor::Center, {0, -150}, {AdOverlay::kProgressWidth, 24},
            {1, 1, 1, 0.15f});
  // The bar starts at x -600 with no width. With its pivot moved to the left edge below, widening
  // it extends it only to the right, up to x 600, exactly over the background.
  dl::GameObject& bar = kit.panel(panel, "Progress", ui::Anchor::Center,
                                  {-AdOverlay::kProgressWidth / 2, -150}, {0, 24}, ui::Palette::go);
  if (auto* r = bar.getComponent<dl::RectTransform>()) r->pivot = {0, 0.5f};
  overlay.progress = bar;
  overlay.closeButton =
      kit.button(panel, "Close", "CLOSE  X", ui::Anchor::TopRight, {-40, -40}, {300, 110},
                 ui::Palette::neutral, [] {
                   // Looks up the current engine at the time of the click instead of capturing the
                   // one that built the overlay, and does nothing if there is none.
                   if (dl::Engine* engine = dl::Engine::current())
                     engine->system<dl::AdNetworkHost>().service().closeFullScreen();
                 });
  overlay.closeButton->getComponent<dl::Button>()->isCancel = true;
  overlay.fullScreen = panel;
  panel.setActive(false);
}

}  // namespace game
