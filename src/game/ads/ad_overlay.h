#pragma once
// Draws what the ad service has on screen: a full-screen test ad (plainly marked, with its
// countdown and a close button) over everything, and banners as marked strips of their size at
// their position. Lives for the whole run, one instance, on its own canvas above every other.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

namespace game {

class AdOverlay : public dl::Component {
 public:
  static inline dl::Ref<AdOverlay> instance;

  dl::Ref<dl::GameObject> fullScreen;  // the full-screen ad's panel
  dl::Ref<dl::Text> title;             // which kind of ad
  dl::Ref<dl::Text> countdown;
  dl::Ref<dl::GameObject> closeButton;
  dl::Ref<dl::GameObject> progress;                   // a bar that fills as the video plays
  std::vector<dl::Ref<dl::GameObject>> bannerStrips;  // a few, used in order

  static constexpr float kProgressWidth = 1200.0f;

 protected:
  void awake() override;
  void lateFrameStep() override;
};

// Builds the overlay's canvas with its full-screen panel and banner strips, hidden.
void buildAdOverlay(dl::Engine& engine);

}  // namespace game
