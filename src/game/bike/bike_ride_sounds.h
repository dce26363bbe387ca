#pragma once
// The sounds of the bike meeting the world, beside its engine: the tyres rolling (by the ground
// under them and the speed, silent at rest), the wind (rising with speed), a thud on landing
// (as hard as the landing) and the scrape of the bike sliding after a crash. It reads the bike
// on its own object once per physics step; the clips come with the channels.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class BikeControl;
struct HitGround;

class BikeRideSounds : public dl::Component {
 public:
  dl::Ref<dl::AudioSource> rolling;  // loops; its clip is the ground's groundSound
  dl::Ref<dl::AudioSource> wind;     // loops
  dl::Ref<dl::AudioSource> landing;  // plays its clip as one-shots
  dl::Ref<dl::AudioSource> scrape;   // loops

  // Channel volumes, 0..1, for a speed in speed units (the bike's `speed`).
  static float rollingLevel(float speed);
  static float windLevel(float speed);
  static float scrapeLevel(float speed);
  // The one-shot's volume for a landing at `impact` m/s downwards; 0 for none worth a sound.
  static float landingLevel(float impact);

 protected:
  void fixedStep() override;

 private:
  void roll(BikeControl& bike, float dt);
  void land(BikeControl& bike, float dt);

  float airTime_ = 0.0f;    // s with both wheels off the ground
  float fallSpeed_ = 0.0f;  // m/s downwards at the last step in the air
};

}  // namespace game
