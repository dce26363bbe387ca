#pragma once
// Oscillator shapes as functions of phase (0..1), each averaging zero over a cycle, and phases
// that repeat exactly over a loop.
#include <cmath>
#include <cstdint>

namespace dl::synth {

inline constexpr int kRate = 44100;
inline constexpr double kTau = 6.283185307179586;

// Phase of a wave doing `cycles` whole cycles over a loop of `length` samples, at sample i.
// Integer arithmetic, so sample `length` has exactly the phase of sample 0: the loop is seamless.
inline double loopPhase(int64_t i, int64_t cycles, int64_t length) {
  return double((i * cycles) % length) / double(length);
}

// PolyBLEP: a two-sample polynomial correction at each jump of a naive wave, which removes most
// of the aliasing a hard edge would fold back. t is the phase, dt the phase step per sample.
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

inline float sine(double phase) {
  return float(std::sin(kTau * phase));
}
// Rising ramp -1..1 with a band-limited drop.
inline float saw(double phase, double dt) {
  return float(2.0 * phase - 1.0 - polyBlep(phase, dt));
}
// High for the first `width` of the cycle, low after, both edges band-limited, and centred: a
// plain ±1 pulse averages 2 width - 1 (a quarter-wide one sits at -0.5), so that is taken off.
inline float pulse(double phase, double dt, double width) {
  double naive = phase < width ? 1.0 : -1.0;
  double falling = phase + (1.0 - width);
  falling -= std::floor(falling);
  return float(naive + polyBlep(phase, dt) - polyBlep(falling, dt) - (2.0 * width - 1.0));
}
// Continuous, so it needs no correction.
inline float triangle(double phase) {
  return float(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
}

// A free-running phase for one-time sounds, with a frequency that may change every sample.
struct Phasor {
  double phase = 0.0;
  // Returns the phase for this sample, then advances by frequency / rate.
  double tick(double frequency) {
    double p = phase;
    phase += frequency / kRate;
    phase -= std::floor(phase);
    return p;
  }
};

}  // namespace dl::synth
