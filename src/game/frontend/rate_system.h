#pragma once
// The five-star rating dialog: the player taps a star, then submits; four or five stars open
// the game's store page, fewer go no further. Either way the thank-you panel follows.
//
// Each time the dialog opens it starts afresh: no star chosen, the rating panel up, the
// thank-you panel and the submit button hidden (so a dialog opened again never shows the last
// visit's thanks, nor submits a rating of 0).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace game {

class RateSystem : public dl::Component {
 public:
  static constexpr int kStars = 5;
  static constexpr int kStoreRating = 4;  // this many stars or more go to the store page

  dl::TexturePtr ClickedStar;
  dl::TexturePtr UnclickedStar;
  int starsRated = 0;
  dl::Ref<dl::GameObject> Stars;  // its first five children carry the stars' images
  dl::Ref<dl::GameObject> RateUsBox;
  dl::Ref<dl::GameObject> ThanksBox;
  dl::Ref<dl::GameObject> SubmitButton;

  // Bound to star button `index`, 1 to 5.
  void starCliked(int index);
  // Bound to the submit button.
  void RateUsSubmit();

 protected:
  void onEnable() override;

 private:
  void showStars(int lit);
};

}  // namespace game
