#pragma once
// The ride's look for the input in use: the mouse cursor hides while the bike is ridden with
// keys or a game controller and shows again when the mouse moves or a dialog opens; the
// on-screen pads show after a touch or a mouse press and fade out while keys or a controller
// ride (the stored choice may say always or never instead). A hidden pad still takes a press,
// which shows the pads again. Ridden or not, the world is the same: only the looks change.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace game {

class RideInputLook : public dl::Component {
 public:
  enum class Pads { Automatic = 0, Always = 1, Never = 2 };
  // The ride is running with nothing over it (no dialog, no pause, not ended).
  static bool riding();

 protected:
  void start() override;
  void frameStep() override;
  void onDisable() override;

 private:
  struct Faded {
    dl::Ref<dl::Image> image;
    dl::Ref<dl::Text> text;
    float alpha;
  };
  void showPads(bool shown, bool pressable);
  std::vector<Faded> looks_;
  std::vector<dl::Ref<dl::HoldControl>> pads_;
  int shown_ = -1;  // -1 not yet applied
};

}  // namespace game
