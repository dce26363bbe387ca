#pragma once
// A red and blue flashing light bar with a siren. Switched on and off by the follow camera's
// light key.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/light.h"

namespace game {

class PoliceLights : public dl::Component {
 public:
  static constexpr int32_t kSteps = 12;  // flash steps per cycle

  bool activeLight = true;  // lights and siren on
  float time = 20.0f;       // flash steps per second
  dl::Ref<dl::AudioSource> policeAudioSource;
  std::vector<dl::AudioClipPtr> policeAudioClips;  // one picked at random
  std::vector<dl::Ref<dl::Light>> RedLights;
  std::vector<dl::Ref<dl::Light>> BlueLights;

  float timer() const { return timer_; }
  int32_t lightNum() const { return lightNum_; }

 protected:
  void awake() override;
  void frameStep() override;

 private:
  void pickClip();
  void setLamps(const std::vector<dl::Ref<dl::Light>>& lamps, bool on);

  float timer_ = 0.0f;    // time left in the current step, 1 down to 0
  int32_t lightNum_ = 0;  // current step, 1 .. 12
};

}  // namespace game
