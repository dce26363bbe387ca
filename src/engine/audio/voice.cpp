/*
 * Resamples mono or stereo clips and adds them to an interleaved stereo buffer. start() must come
 * first, as it sets the clip that render() reads; update() then changes pitch, looping and target
 * gains while the sound plays. render() carries position and gain glide from one block to the
 * next, and sets ended when a one-time clip runs out.
 */
#include "engine/audio/voice.h"

#include <cmath>

namespace dl {
namespace {

int64_t clipFrames(const AudioClip& c) {
  // Samples are interleaved, so 6 samples in 2 channels make 3 frames.
  return c.channels > 0 ? int64_t(c.samples.size()) / c.channels : 0;
}

// Linear interpolation between neighbouring clip frames:
//   s(p) = s[i] + (s[i+1] - s[i]) × (p - i),  i = floor(p).
// Past the last frame a loop continues from its first; a one-time clip fades towards silence.
template <int Channels>
void renderClip(Voice& v, float* out, int frames) {
  const float* s = v.clip->samples.data();
  const int64_t length = clipFrames(*v.clip);
  const double len = double(length);
  double pos = v.position;
  for (int f = 0; f < frames; ++f) {
    const int64_t i = int64_t(pos);
    const float frac = float(pos - double(i));
    // -1 marks the last frame of a one-time clip, which has no neighbour to blend with.
    const int64_t next = i + 1 < length ? i + 1 : (v.loop ? 0 : -1);
    float left, right;
    const float* a = s + i * Channels;
    if (next >= 0) {
      const float* b = s + next * Channels;
      left = a[0] + (b[0] - a[0]) * frac;
      right = Channels == 2 ? a[1] + (b[1] - a[1]) * frac : left;
    } else {
      left = a[0] * (1.0f - frac);
      right = Channels == 2 ? a[1] * (1.0f - frac) : left;
    }
    if (v.rampLeft > 0) {
      // The final step assigns the target itself, so rounding from the 127 additions before it
      // does not remain.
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
      // The remainder also copes with a step longer than the clip: length 4 and position 9.5 give
      // 1.5.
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
  // A clip with no frames or an unsupported channel count ends at once and is never rendered.
  const bool empty = clipFrames(*clip) == 0 || (clip->channels != 1 && clip->channels != 2);
  active = !empty;
  ended = empty;
}

void Voice::update(const VoiceParams& p) {
  step = p.step;
  loop = p.loop;
  // Compared with the target, not the current gain, so repeating the same request does not restart
  // a running glide.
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
