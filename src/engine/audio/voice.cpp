/*
 * Resamples a clip into an interleaved stereo buffer, gliding its gains and noting when the clip
 * runs out. Voice::start sets the state, Voice::update changes it in mid-play, and Voice::render
 * picks the mono or stereo renderClip, which carries position and ramp over to the next call. The
 * clip given to start must not be null.
 */
#include "engine/audio/voice.h"

#include <cmath>

namespace dl {
namespace {

int64_t clipFrames(const AudioClip& c) {
  return int64_t(c.frames());
}

// Linear interpolation between neighbouring clip frames:
//   s(p) = s[i] + (s[i+1] - s[i]) × (p - i),  i = floor(p).
// Past the last frame a loop continues from its first; a one-time clip fades towards silence.
template <int Channels>
void renderClip(Voice& v, float* out, int frames) {
  const int16_t* s = v.clip->pcm.data();
  const float scale = v.clip->scale;
  const int64_t length = clipFrames(*v.clip);
  const double len = double(length);
  double pos = v.position;
  for (int f = 0; f < frames; ++f) {
    const int64_t i = int64_t(pos);
    const float frac = float(pos - double(i));
    // With length 4 and i = 3 the next frame is 0 in a loop, otherwise -1 for none.
    const int64_t next = i + 1 < length ? i + 1 : (v.loop ? 0 : -1);
    float left, right;
    const int16_t* a = s + i * Channels;
    const float a0 = float(a[0]) * scale, a1 = Channels == 2 ? float(a[1]) * scale : a0;
    if (next >= 0) {
      const int16_t* b = s + next * Channels;
      const float b0 = float(b[0]) * scale, b1 = Channels == 2 ? float(b[1]) * scale : b0;
      left = a0 + (b0 - a0) * frac;
      right = Channels == 2 ? a1 + (b1 - a1) * frac : left;
    } else {
      left = a0 * (1.0f - frac);
      right = Channels == 2 ? a1 * (1.0f - frac) : left;
    }
    if (v.rampLeft > 0) {
      // The last ramp frame copies the target, so rounding from the repeated additions does not
      // stay in the gain.
      if (--v.rampLeft == 0) {
        v.gain[0] = v.target[0];
        v.gain[1] = v.target[1];
      } else {
        v.gain[0] += v.delta[0];
        v.gain[1] += v.delta[1];
      }
    }
    out[2 * f] += left * v.gain[0];
    out[2 * f + 1] += right * v.gain[1];
    pos += v.step;
    if (pos >= len) {
      if (!v.loop) {
        v.position = pos;
        v.active = false;
        v.ended = true;
        return;
      }
      // One step can pass the end more than once when it is longer than the clip: pos 9.5 with len
      // 4 gives 1.5.
      pos = std::fmod(pos, len);
    }
  }
  v.position = pos;
}

}  // namespace

void Voice::start(const VoiceParams& p) {
  clip = p.clip;
  generation = p.generation;
  position = 0.0;
  step = p.step;
  loop = p.loop;
  gain[0] = target[0] = p.gainLeft;
  gain[1] = target[1] = p.gainRight;
  rampLeft = 0;
  // Without this an empty clip would make renderClip read a frame that does not exist.
  const bool empty = clipFrames(*clip) == 0 || (clip->channels != 1 && clip->channels != 2);
  active = !empty;
  ended = empty;
}

void Voice::update(const VoiceParams& p) {
  step = p.step;
  loop = p.loop;
  // The comparison is with the target, so repeating a request during a glide does not restart it.
  if (p.gainLeft != target[0] || p.gainRight != target[1]) {
    target[0] = p.gainLeft;
    target[1] = p.gainRight;
    delta[0] = (target[0] - gain[0]) / float(kGainRampFrames);
    delta[1] = (target[1] - gain[1]) / float(kGainRampFrames);
    rampLeft = kGainRampFrames;
  }
}

void Voice::render(float* out, int frames) {
  if (!active || frames <= 0) return;
  if (clip->channels == 2)
    renderClip<2>(*this, out, frames);
  else
    renderClip<1>(*this, out, frames);
}

}  // namespace dl
