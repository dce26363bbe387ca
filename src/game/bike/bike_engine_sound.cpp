// The three engine sound layers: idle, low (just after a gear change, or off the throttle) and
// high (revving), mixed by the engine speed. The low and high layers play at the note the
// engine is heard at (engine_note.h); the idle layer at its own.
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "game/audio/sounds/engine_sounds.h"
#include "game/bike/bike_control.h"
#include "game/bike/bike_require.h"

namespace game {

using dl::Mathf::Clamp;
using dl::Mathf::Lerp;
using dl::Mathf::MoveTowards;

namespace {

void easeVolume(dl::AudioSource& s, float target, float t) {
  s.volume = Clamp(Lerp(s.volume, target, t), 0.0f, 1.0f);
}

}  // namespace

void BikeControl::engineSound() {
  dl::AudioSource& idle = need(bikeSounds.IdleEngine, "IdleEngine");
  dl::AudioSource& low = need(bikeSounds.LowEngine, "LowEngine");
  dl::AudioSource& high = need(bikeSounds.HighEngine, "HighEngine");
  const BikeSetting& s = bikeSetting;
  // Pitch 1.2 at idle speed, rising by one per idle-to-up-shift span.
  Pitch = Clamp((motorRPM - s.idleRPM) / (s.shiftUpRPM - s.idleRPM) + 1.2f, 1.0f, 10.0f);
  shiftTime = MoveTowards(shiftTime, 0.0f, 0.1f);
  engineNote.step(time().fixedDeltaTime(), driveRPM, rearOnGround(), wantedRPM);
  // On the limiter the sparks are cut now and then: the revving layer stutters.
  high.mute = engineNote.limiterCut();

  if (Pitch == 1.0f || currentGear == 0) {
    // Idling or in reverse: the idle layer carries the sound; pitches stay as they were.
    easeVolume(idle, 0.3f, 0.01f);
    easeVolume(low, 0.15f, 0.1f);
    easeVolume(high, 0.0f, 0.1f);
    return;
  }
  easeVolume(idle, 0.7f - Pitch, 0.1f);  // a target below 0: the idle layer fades out
  const bool revving = (Pitch > PitchDelay || accel > 0.0f) && shiftTime == 0.0f;
  easeVolume(low, revving ? 0.0f : 0.15f, 0.2f);
  easeVolume(high, revving ? 0.15f : 0.0f, 0.2f);
  high.pitch = low.pitch = engineNote.pitchFor(float(sounds::kLayerFirings));
  PitchDelay = Pitch;
}

}  // namespace game
