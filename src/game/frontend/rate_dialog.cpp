/*
 * Lays out the rating panel and the thank-you panel in the same box and wires their buttons to a
 * RateSystem, which decides which of the two is up. Stars and SUBMIT run the caller's callback
 * first and then the RateSystem's method. NOT NOW and CONTINUE run the caller's callback alone, so
 * closing the dialog is the caller's task.
 */
#include "game/frontend/rate_dialog.h"

#include <algorithm>

#include "game/frontend/rate_system.h"
#include "game/frontend/stunt_pictures.h"

namespace game {
namespace {

using ui::Anchor;
using ui::Palette;

// Both functions are held by value, so the result outlives the RateDialogActions it was made from.
// Either may be empty and is then skipped.
std::function<void()> then(const std::function<void()>& first, std::function<void()> action) {
  return [first, action = std::move(action)] {
    if (first) first();
    if (action) action();
  };
}

// NOT NOW stands alone in the middle until a star is picked, then steps aside for SUBMIT.
class AnswerRow : public dl::Component {
 public:
  dl::Ref<dl::GameObject> submit;
  dl::Ref<dl::RectTransform> notNow;

 protected:
  void frameStep() override {
    if (!submit || !notNow) return;
    // The offset mirrors SUBMIT's 150: the centres are 300 apart and each button is 260 wide,
    // which leaves a gap of 40.
    notNow->anchoredPosition.x = submit->activeSelf() ? -150.0f : 0.0f;
  }
};

}  // namespace

RateSystem& buildRateContent(ui::Kit& kit, dl::GameObject& host, dl::GameObject& box,
                             const std::string& title, const RateDialogActions& a) {
  // It usually opens over another screen: a box that hides what is below reads better.
  if (auto* image = box.getComponent<dl::Image>()) image->color.a = std::max(image->color.a, 0.97f);
  auto& rate = host.addComponent<RateSystem>();
  dl::Ref<RateSystem> ref(rate);
  rate.ClickedStar = starPicture();
  rate.UnclickedStar = starOutlinePicture();

  dl::GameObject& ask = kit.rect(box, "RateUsBox", Anchor::Stretch, {0, 0}, {0, 0});
  if (!title.empty())
    kit.heading(ask, "Title", title, Anchor::Top, {0, -70}, {900, 100}, 72, Palette::gold);
  kit.label(ask, "Message", "Tap the stars to rate the game.", Anchor::Center, {0, 105}, {900, 60},
            42);
  dl::GameObject& stars = kit.rect(ask, "Stars", Anchor::Center, {0, -5}, {850, 150});
  // RateSystem lights stars by child position, so they must be the row's first children, made in
  // order. The middle star, 3, sits at x = 0; stars 1 and 5 sit at -340 and 340, with 30 between
  // neighbours.
  for (int i = 1; i <= RateSystem::kStars; ++i) {
    dl::GameObject& star = kit.panel(stars, "Star" + std::to_string(i), Anchor::Center,
                                     {(i - 3) * 170.0f, 0}, {140, 140}, Palette::text);
    star.addComponent<dl::Button>().onClick = then(a.starClick, [ref, i] {
      if (ref) ref->starCliked(i);
    });
  }
  dl::GameObject& submit = kit.button(ask, "Submit", "SUBMIT", Anchor::Bottom, {150, 50},
                                      {260, 100}, Palette::go, then(a.submit, [ref] {
                                        if (ref) ref->RateUsSubmit();
                                      }));
  dl::GameObject& notNow = kit.button(ask, "NotNow", "NOT NOW", Anchor::Bottom, {-150, 50},
                                      {260, 100}, Palette::neutral, a.notNow);
  notNow.getComponent<dl::Button>()->isCancel = true;
  auto& row = ask.addComponent<AnswerRow>();
  row.submit = submit;
  row.notNow = *notNow.getComponent<dl::RectTransform>();

  dl::GameObject& thanks = kit.rect(box, "ThanksBox", Anchor::Stretch, {0, 0}, {0, 0});
  kit.heading(thanks, "Title", "THANK YOU!", Anchor::Center, {0, 90}, {900, 110}, 84,
              Palette::gold);
  kit.label(thanks, "Message", "Every rating helps the game get better.", Anchor::Center, {0, -20},
            {900, 70}, 42);
  kit.button(thanks, "Continue", "CONTINUE", Anchor::Bottom, {0, 50}, {320, 100}, Palette::go,
             a.done);

  rate.Stars = stars;
  rate.RateUsBox = ask;
  rate.ThanksBox = thanks;
  rate.SubmitButton = submit;
  // Sets the opening state by hand: if onEnable ran while the component was being added, its panel
  // references were still unset and it hid nothing.
  thanks.setActive(false);
  submit.setActive(false);
  return rate;
}

}  // namespace game
