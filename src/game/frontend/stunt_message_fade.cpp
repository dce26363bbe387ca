#include "game/frontend/stunt_message_fade.h"

#include <algorithm>

#include "engine/core/time.h"

namespace game {

float stuntMessageAlpha(float seconds) {
  if (seconds <= kStuntShowSeconds) return 1.0f;
  return std::clamp(1.0f - (seconds - kStuntShowSeconds) / kStuntFadeSeconds, 0.0f, 1.0f);
}

void StuntMessageFade::onEnable() {
  age_ = 0.0f;
  apply();
}

void StuntMessageFade::lateFrameStep() {
  // Real time: the message lives in real time too, and the stunt view slows the game down.
  age_ += time().unscaledDeltaTime();
  apply();
}

void StuntMessageFade::apply() {
  const float alpha = stuntMessageAlpha(age_);
  if (dl::Image* p = picture.get()) p->color.a = alpha;
  if (dl::Text* w = word.get()) w->color.a = alpha;
  if (dl::Text* s = shadow.get()) s->color.a = alpha;
}

}  // namespace game
