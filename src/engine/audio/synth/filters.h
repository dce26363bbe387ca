#pragma once
// Filters for sound synthesis.
#include <cmath>

#include "engine/audio/synth/oscillators.h"

namespace dl::synth {

// One-pole low-pass: y += a (x - y), a = 1 - e^(-2π fc / fs). Gentle 6 dB/octave slope.
class OnePoleLowPass {
 public:
  explicit OnePoleLowPass(double cutoff) { setCutoff(cutoff); }
  void setCutoff(double cutoff) { a_ = float(1.0 - std::exp(-kTau * cutoff / kRate)); }
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

// One-pole high-pass: what the low-pass removes.
class OnePoleHighPass {
 public:
  explicit OnePoleHighPass(double cutoff) : low_(cutoff) {}
  float operator()(float x) { return x - low_(x); }

 private:
  OnePoleLowPass low_;
};

// State-variable filter with trapezoidal integrators (the "TPT" form): stable at any cutoff and
// cheap to retune every sample. One state gives low-, band- and high-pass at once:
//   g = tan(π fc / fs), k = 1 / Q
//   v1 = (ic1 + g (x - ic2)) / (1 + g (g + k)),  v2 = ic2 + g v1
//   low = v2, band = v1, high = x - k v1 - v2;  ic1 = 2 v1 - ic1, ic2 = 2 v2 - ic2
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Svf(double cutoff, double q) { set(cutoff, q); }
  void set(double cutoff, double q) {
    cutoff = std::fmin(cutoff, 0.45 * kRate);
    g_ = std::tan(kTau * 0.5 * cutoff / kRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  }
  Out operator()(float in) {
    const double x = in;
    const double v1 = a1_ * (ic1_ + g_ * (x - ic2_));
    const double v2 = ic2_ + g_ * v1;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {float(v2), float(v1), float(x - k_ * v1 - v2)};
  }

 private:
  double g_ = 0, k_ = 1, a1_ = 1;
  double ic1_ = 0, ic2_ = 0;
};

}  // namespace dl::synth
