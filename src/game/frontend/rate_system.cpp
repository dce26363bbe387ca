/*
 * Keeps the rating in starsRated and mirrors it in the star sprites. A tap records the rating and
 * reveals the submit button; submitting swaps the panels, and showing the dialog again resets
 * everything through onEnable.
 */
#include "game/frontend/rate_system.h"

#include "engine/core/device.h"
#include "engine/ui/widgets.h"
#include "game/ads/service_config.h"

namespace game {
namespace {

void show(const dl::Ref<dl::GameObject>& object, bool shown) {
  if (dl::GameObject* o = object.get()) o->setActive(shown);
}

}  // namespace

void RateSystem::onEnable() {
  starsRated = 0;
  showStars(0);
  show(RateUsBox, true);
  show(ThanksBox, false);
  show(SubmitButton, false);
}

void RateSystem::showStars(int lit) {
  dl::GameObject* row = Stars.get();
  if (!row) return;
  const auto& children = row->transform().children();
  // Also stops at the real child count, so a shorter row is no problem. With lit = 3, children 0
  // to 2 get the clicked sprite.
  for (int i = 0; i < kStars && i < static_cast<int>(children.size()); ++i)
    if (auto* image = children[i]->gameObject().getComponent<dl::Image>())
      image->sprite = i < lit ? ClickedStar : UnclickedStar;
}

void RateSystem::starCliked(int index) {
  if (index < 1 || index > kStars) return;
  show(SubmitButton, true);
  starsRated = index;
  showStars(index);
}

void RateSystem::RateUsSubmit() {
  show(RateUsBox, false);
  show(ThanksBox, true);
  if (starsRated >= kStoreRating) device().openUrl(ServiceConfig::current().links.storePage);
}

}  // namespace game
