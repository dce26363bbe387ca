// Flash cycle: steps 1 and 3 red, 5 and 7 blue, the even steps up to 8 dark, 9 to 12 a pause.
#include "game/bike/police_lights.h"
#include "engine/core/time.h"

#include "engine/core/device.h"
#include "engine/math/mathf.h"
#include "game/bike/bike_require.h"

namespace game {

void PoliceLights::pickClip() {
  if (policeAudioClips.empty()) return;
  const int n = static_cast<int>(policeAudioClips.size());
  dl::AudioSource& siren = need(policeAudioSource, "policeAudioSource");
  // A single clip needs no draw: the game's random sequence stays as it was without the lights.
  const int pick = n == 1 ? 0 : device().randomRange(0, n);
  siren.clip = policeAudioClips[static_cast<size_t>(pick)];
}

void PoliceLights::setLamps(const std::vector<dl::Ref<dl::Light>>& lamps, bool on) {
  for (const auto& lamp : lamps)
    need(lamp, "lamp").setEnabled(on);  // a lit lamp keeps its own intensity
}

void PoliceLights::awake() {
  guarded("PoliceLights", "set-up", [&] {
    if (policeAudioClips.empty()) return;
    pickClip();
    // The siren's channel sits on a child that may be enabled after this set-up runs; it then
    // starts as soon as it is.
    dl::AudioSource& siren = *policeAudioSource;
    if (siren.isActiveAndEnabled())
      siren.play();
    else
      siren.playOnAwake = true;
  });
}

void PoliceLights::frameStep() {
  guarded("PoliceLights", "frame step", [&] {
    if (!activeLight) {
      dl::AudioSource& siren = need(policeAudioSource, "policeAudioSource");
      if (!siren.mute) {
        pickClip();
        siren.mute = true;
      }
      setLamps(RedLights, false);
      setLamps(BlueLights, false);
      return;
    }
    timer_ = dl::Mathf::MoveTowards(timer_, 0.0f, Component::time().deltaTime() * time);
    if (timer_ == 0.0f) {
      timer_ = 1.0f;
      lightNum_ = lightNum_ + 1 >= kSteps + 1 ? 1 : lightNum_ + 1;
    }
    if (dl::AudioSource* siren = policeAudioSource.get()) {
      siren->mute = false;
      if (!siren->isPlaying()) siren->play();
    }
    switch (lightNum_) {
      case 1:
      case 3:
        setLamps(RedLights, true);
        setLamps(BlueLights, false);
        break;
      case 5:
      case 7:
        setLamps(BlueLights, true);
        setLamps(RedLights, false);
        break;
      case 2:
      case 4:
      case 6:
      case 8:
        setLamps(RedLights, false);
        setLamps(BlueLights, false);
        break;
      default:
        break;  // 9 to 12: still dark from step 8
    }
  });
}

}  // namespace game
