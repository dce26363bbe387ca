#include "game/audio/sounds/effect_sounds.h"

#include <cmath>
#include <vector>

#include "engine/audio/synth/filters.h"
#include "engine/audio/synth/oscillators.h"
#include "engine/audio/synth/rng.h"
#include "engine/audio/synth/signal.h"

namespace game::sounds {

using namespace dl::synth;

namespace {

float decay(double t, double tau) {
  return float(std::exp(-t / tau));
}

// A beep: a sine with a softened square an octave up for edge, held for `seconds`.
void addBeep(Signal& out, double start, double seconds, double hz) {
  const int64_t from = samplesFor(start), count = samplesFor(seconds);
  OnePoleLowPass soften(4000.0);
  for (int64_t i = 0; i < count && from + i < int64_t(out.size()); ++i) {
    const double t = double(i) / kRate;
    const double ph = std::fmod(hz * t, 1.0);
    const float env = float(std::fmin(1.0, t / 0.004) * std::fmin(1.0, (seconds - t) / 0.04));
    const float v =
        sine(ph) + 0.3f * soften(pulse(std::fmod(2.0 * ph, 1.0), 2.0 * hz / kRate, 0.5));
    out[size_t(from + i)] += env * v;
  }
}

}  // namespace

dl::AudioClip gearClick() {
  const int64_t n = samplesFor(0.09);
  Rng rng(0x6ea5);
  OnePoleHighPass edge(2000.0);
  Signal out(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const float click = edge(rng.bipolar()) * decay(t, 0.0015);
    // Two inharmonic partials ring like the shift drum; a low one is the lever's clunk.
    const float ping = 0.35f * sine(std::fmod(2350.0 * t, 1.0)) * decay(t, 0.018) +
                       0.2f * sine(std::fmod(3720.0 * t, 1.0)) * decay(t, 0.011);
    const float clunk = 0.6f * sine(std::fmod(150.0 * t, 1.0)) * decay(t, 0.025);
    out[size_t(i)] = click + ping + clunk;
  }
  fadeIn(out, 16);
  fadeOut(out, samplesFor(0.008));
  centre(out, false);
  normalize(out, 0.8f);
  return toClip("gear_click", std::move(out));
}

dl::AudioClip crash() {
  const double seconds = 1.5;
  const int64_t n = samplesFor(seconds);
  Rng rng(0xc4a5);

  // Loose parts: short resonant rattles, most of them early.
  struct Rattle {
    double at;
    Svf ring;
    float level;
  };
  std::vector<Rattle> rattles;
  for (int k = 0; k < 14; ++k) {
    const double at = 0.04 + 0.9 * std::pow(rng.unit(), 1.6);
    rattles.push_back({at, Svf(rng.range(1800.0f, 5200.0f), 4.0), rng.range(0.3f, 0.6f)});
  }

  Phasor thudPhase;
  Svf crunch(7000.0, 0.7);
  OnePoleLowPass debris(400.0);
  Signal out(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const float noise = rng.bipolar();
    // The body hits the ground: a sine falling from ~128 Hz to 38 Hz.
    const float thud =
        0.9f * sine(thudPhase.tick(38.0 + 90.0 * std::exp(-t / 0.07))) * decay(t, 0.22);
    // Scrape and crunch: noise through a low-pass closing from 7 kHz.
    crunch.set(200.0 + 7000.0 * std::exp(-t / 0.12), 0.7);
    const float burst = 0.8f * crunch(noise).low * (1.0f - decay(t, 0.002)) * decay(t, 0.28);
    float rattle = 0.0f;
    for (Rattle& r : rattles) {
      if (t < r.at || t > r.at + 0.2) continue;
      rattle +=
          r.level * r.ring(noise).band * 3.0f * decay(t - r.at, 0.03) * float(1.0 - t / seconds);
    }
    out[size_t(i)] = thud + burst + rattle + 0.25f * debris(noise) * decay(t, 0.5);
  }
  softClip(out, 1.5f);
  fadeOut(out, samplesFor(0.06));
  centre(out, false);
  normalize(out, 0.95f);
  return toClip("crash", std::move(out));
}

dl::AudioClip landThud() {
  const double seconds = 0.45;
  const int64_t n = samplesFor(seconds);
  Rng rng(0x1a4d);
  // The tyres and the forks taking the weight: a low body falling in pitch, the clunk of the
  // suspension bottoming, and a spray of dirt.
  Phasor body;
  Svf clunk(900.0, 3.0), spray(2500.0, 0.8);
  Signal out(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const float noise = rng.bipolar();
    const float thud = sine(body.tick(45.0 + 70.0 * std::exp(-t / 0.04))) * decay(t, 0.09);
    const float knock = 1.5f * clunk(noise).band * decay(t, 0.012);
    const float dirt = 0.35f * spray(noise).band * decay(t, 0.12) * (1.0f - decay(t, 0.01));
    out[size_t(i)] = thud + knock + dirt;
  }
  fadeIn(out, 16);
  fadeOut(out, samplesFor(0.03));
  centre(out, false);
  normalize(out, 0.45f);
  return toClip("land_thud", std::move(out));
}

dl::AudioClip scrape() {
  const int64_t n = samplesFor(kScrapeLoopSeconds);
  Rng rng(0x5c2a);
  // Metal and plastic dragged over the ground: bands of grinding noise that judder as the bike
  // catches and slips, over the low rumble of the body sliding.
  Signal judder(static_cast<size_t>(n));
  for (float& v : judder)
    v = rng.bipolar();
  OnePoleLowPass catches(9.0);
  processLoop(judder, [&](size_t, float x) { return catches(x); });
  normalize(judder, 1.0f);
  Signal out(static_cast<size_t>(n));
  for (float& v : out)
    v = rng.bipolar();
  Svf grind(2300.0, 2.5), rasp(4200.0, 1.5), slide(220.0, 0.8);
  processLoop(out, [&](size_t i, float x) {
    const float j = 0.6f + 0.4f * judder[i];
    return j * (grind(x).band + 0.5f * rasp(x).band) + 0.6f * slide(x).low;
  });
  centre(out, true);
  normalizeRms(out, 0.12f);
  return toClip("scrape", std::move(out));
}

dl::AudioClip coin() {
  const double step = 0.055;
  const int64_t n = samplesFor(0.2);
  OnePoleLowPass soften(6000.0);
  Phasor phase;
  Signal out(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double hz = t < step ? 987.77 : 1318.51;  // B5, then E6
    const float env = float(std::fmin(1.0, t / 0.001)) * (t < step ? 1.0f : decay(t - step, 0.06));
    out[size_t(i)] = env * soften(pulse(phase.tick(hz), hz / kRate, 0.5));
  }
  fadeOut(out, samplesFor(0.01));
  centre(out, false);
  // Nine decibels under the interface clicks: it ticks over the ride's end at full volume.
  normalize(out, 0.21f);
  return toClip("coin", std::move(out));
}

dl::AudioClip buttonClick() {
  const double seconds = 0.035;
  const int64_t n = samplesFor(seconds);
  Rng rng(0x0c11);
  Phasor phase;
  Signal out(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double hz = 1800.0 - 1100.0 * t / seconds;  // a short downward chirp
    const float tick = t < 0.001 ? 0.3f * rng.bipolar() : 0.0f;
    out[size_t(i)] =
        float(std::fmin(1.0, t / 0.0005)) * (sine(phase.tick(hz)) * decay(t, 0.006) + tick);
  }
  fadeOut(out, samplesFor(0.005));
  centre(out, false);
  normalize(out, 0.6f);
  return toClip("button_click", std::move(out));
}

dl::AudioClip countdown() {
  Signal out(size_t(samplesFor(3.8)), 0.0f);
  for (int k = 0; k < 3; ++k)
    addBeep(out, k * 1.0, 0.16, 880.0);  // A5
  addBeep(out, 3.0, 0.7, 1760.0);        // A6, the start
  centre(out, false);
  // Nine decibels under full scale: the beeps cut through the engine without shouting over it.
  normalize(out, 0.28f);
  return toClip("countdown", std::move(out));
}

dl::AudioClip transition() {
  const double seconds = 0.7;
  const int64_t n = samplesFor(seconds);
  Rng rng(0x7a25);
  Svf band(300.0, 1.5);
  Signal out(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    band.set(300.0 * std::pow(10.0, t / seconds), 1.5);  // sweeps a decade upwards
    const float env = float(std::pow(std::sin(kTau * 0.5 * t / seconds), 2.0));
    out[size_t(i)] = env * band(rng.bipolar()).band;
  }
  centre(out, false);
  normalize(out, 0.6f);
  return toClip("transition", std::move(out));
}

}  // namespace game::sounds
