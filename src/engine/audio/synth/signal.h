#pragma once
// Whole-buffer helpers for sound synthesis: seamless loop filtering, levels and fades.
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth/oscillators.h"

namespace dl::synth {

using Signal = std::vector<float>;

inline int64_t samplesFor(double seconds) {
  return int64_t(seconds * kRate + 0.5);
}

// Runs a stateful process, process(i, x) -> y, over a loop so that it wraps seamlessly. Filters
// forget where they started: the first pass over the loop only settles their state, the second
// one is kept, so the state at the end of the loop is the state at its start.
template <class Process>
void processLoop(Signal& x, Process&& process) {
  for (size_t i = 0; i < x.size(); ++i)
    process(i, x[i]);
  for (size_t i = 0; i < x.size(); ++i)
    x[i] = process(i, x[i]);
}

// Scales so the largest magnitude is `peak`.
void normalize(Signal& x, float peak);
// Scales so the root mean square is `rms`.
void normalizeRms(Signal& x, float rms);
// Takes the signal's mean off, so it carries no DC. A loop loses it evenly (it stays seamless);
// a one-time sound loses it under a raised-cosine window, so it still starts and ends where it
// did (silent). Run it last but for scaling: a filter or a clip may bring a mean back.
void centre(Signal& x, bool loop);
double mean(const Signal& x);
// tanh(drive x) / tanh(drive): rounds off peaks and adds harmonics, keeps ±1 at ±1.
void softClip(Signal& x, float drive);
// Raised-cosine fades over the first / last `samples` samples.
void fadeIn(Signal& x, int64_t samples);
void fadeOut(Signal& x, int64_t samples);
// Adds `y` into `x` at `offset`, wrapping past the end when `wrap` (for loops) or cutting off.
void mixInto(Signal& x, const Signal& y, int64_t offset, float gain, bool wrap);
// Echo over a loop: out = x + mix × (echo), echo = delayed x plus feedback of itself.
void loopEcho(Signal& x, int64_t delay, float feedback, float mix);

inline AudioClip toClip(std::string name, const Signal& samples) {
  return AudioClip::fromFloats(std::move(name), kRate, 1, samples);
}

}  // namespace dl::synth
