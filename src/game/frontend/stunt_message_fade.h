#pragma once
// The stunt message's look over its life: a word on the burst so it reads at a glance, shown
// fully for a moment and then faded out, long before the controller hides it, so it never
// hangs over the road ahead.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace game {

inline constexpr float kStuntShowSeconds = 1.2f;  // s of real time at full strength
inline constexpr float kStuntFadeSeconds = 0.8f;  // s of real time to fade out

// Opacity of the message `seconds` after it appeared: 1, then down to 0.
float stuntMessageAlpha(float seconds);

// On the stunt message object; restarts each time the object is shown.
class StuntMessageFade : public dl::Component {
 public:
  dl::Ref<dl::Image> picture;
  dl::Ref<dl::Text> word;
  dl::Ref<dl::Text> shadow;  // drawn under the word, faded with it

  float age() const { return age_; }

 protected:
  void onEnable() override;
  void lateFrameStep() override;

 private:
  void apply();
  float age_ = 0.0f;  // s of real time since shown
};

}  // namespace game
