#include "game/audio/sounds/engine_sounds.h"

#include <cmath>
#include <vector>

#include "engine/audio/synth/filters.h"
#include "engine/audio/synth/oscillators.h"
#include "engine/audio/synth/rng.h"
#include "engine/audio/synth/signal.h"

namespace game::sounds {

using namespace dl::synth;

namespace {

// One engine layer over a loop of one second, `firings` exhaust pulses long. Frequencies are
// those heard at pitch 1; the bike's pitch scales all of them together.
struct Layer {
  int firings;
  float pulseWidth;      // share of a cycle the exhaust pulse takes: shorter is brighter
  float spread;          // how much one firing's strength differs from the next
  double pipeHz, pipeQ;  // the exhaust pipe's ring
  float pipeMix;
  double bodyHz;  // the silencer's low resonance
  float bodyMix;
  double intakeHz;  // the band of intake roar, gated by each firing
  float intakeMix;
  float hissMix;   // exhaust hiss above 4 kHz, gated likewise
  float tickMix;   // valve-train tick, once per firing half a cycle after it
  float crackle;   // share of firings that pop in the pipe (overrun)
  float drive;     // saturation: how hard the pulses are squared off
  double lowPass;  // Hz, the brightness of the whole
  float rms;       // the layer's level
  uint64_t seed;
};

// An alpha pulse: rises to 1 at u = 1, then dies away, e^(1 - u) u.
double alpha(double u) {
  return u > 0.0 ? u * std::exp(1.0 - u) : 0.0;
}

Signal whiteNoise(int64_t n, Rng& rng) {
  Signal s(static_cast<size_t>(n));
  for (float& v : s)
    v = rng.bipolar();
  return s;
}

// Pressure of the exhaust pulses (a sharp push and a smaller suck back), and the gate that lets
// the noise through around each of them.
void pulseTrain(const Layer& l, int64_t n, Rng& rng, Signal& pressure, Signal& gate, Signal& pops,
                Signal& ticks) {
  std::vector<float> strength(size_t(l.firings));
  std::vector<double> popAt(size_t(l.firings), -1.0);
  for (size_t k = 0; k < strength.size(); ++k) {
    strength[k] = 1.0f + l.spread * rng.bipolar();
    if (rng.unit() < l.crackle) popAt[k] = rng.range(0.25f, 0.7f);  // in the cycle
  }
  const double rise = l.pulseWidth / 3.0;
  const double period = 1.0 / l.firings;  // s
  for (int64_t i = 0; i < n; ++i) {
    const size_t k = size_t((i * l.firings) / n);
    const double phase = loopPhase(i, l.firings, n);
    const float s = strength[k];
    pressure[size_t(i)] = s * float(alpha(phase / rise) - 0.45 * alpha((phase - rise) / rise));
    gate[size_t(i)] = s * float(alpha(phase / l.pulseWidth));
    if (popAt[k] >= 0.0 && phase >= popAt[k]) {
      const double t = (phase - popAt[k]) * period;  // s since the pop
      pops[size_t(i)] = float(std::exp(-t / 0.0015));
    }
    const double tick = phase - 0.5;
    ticks[size_t(i)] = tick >= 0.0 ? float(std::exp(-tick * period / 0.0004)) : 0.0f;
  }
}

Signal renderLayer(const Layer& l) {
  const int64_t n = samplesFor(kEngineLoopSeconds);
  Rng rng(l.seed);
  const size_t count = size_t(n);
  Signal pressure(count), gate(count), pops(count, 0.0f), ticks(count);
  pulseTrain(l, n, rng, pressure, gate, pops, ticks);
  const Signal white = whiteNoise(n, rng);

  Signal pipe = pressure, body = pressure, intake = white, hiss = white;
  Svf pipeRing(l.pipeHz, l.pipeQ), bodyRing(l.bodyHz, 0.8), intakeBand(l.intakeHz, 1.1);
  OnePoleHighPass hissBand(4000.0);
  processLoop(pipe, [&](size_t, float x) { return pipeRing(x).band; });
  processLoop(body, [&](size_t, float x) { return bodyRing(x).band; });
  processLoop(intake, [&](size_t, float x) { return intakeBand(x).band; });
  processLoop(hiss, [&](size_t, float x) { return hissBand(x); });

  Signal out(static_cast<size_t>(n));
  for (size_t i = 0; i < out.size(); ++i) {
    const float g = gate[i];
    out[i] = pressure[i] + l.pipeMix * pipe[i] + l.bodyMix * body[i] +
             g * (l.intakeMix * intake[i] + l.hissMix * hiss[i]) +
             l.tickMix * ticks[i] * white[(i * 7) % out.size()] + 2.5f * pops[i] * white[i];
  }
  normalize(out, 1.0f);
  softClip(out, l.drive);
  Svf tone(l.lowPass, 0.7);
  processLoop(out, [&](size_t, float x) { return tone(x).low; });
  centre(out, true);
  normalizeRms(out, l.rms);
  return out;
}

}  // namespace

dl::AudioClip engineIdle() {
  Layer l{.firings = kIdleFirings,
          .pulseWidth = 0.3f,
          .spread = 0.22f,
          .pipeHz = 280.0,
          .pipeQ = 3.0,
          .pipeMix = 0.5f,
          .bodyHz = 125.0,
          .bodyMix = 0.8f,
          .intakeHz = 700.0,
          .intakeMix = 0.25f,
          .hissMix = 0.08f,
          .tickMix = 0.25f,
          .crackle = 0.0f,
          .drive = 1.5f,
          .lowPass = 2200.0,
          .rms = 0.45f,
          .seed = 0x1d1e};
  return toClip("engine_idle", renderLayer(l));
}

dl::AudioClip engineMid() {
  Layer l{.firings = kLayerFirings,
          .pulseWidth = 0.4f,
          .spread = 0.15f,
          .pipeHz = 420.0,
          .pipeQ = 2.5,
          .pipeMix = 0.4f,
          .bodyHz = 190.0,
          .bodyMix = 0.9f,
          .intakeHz = 900.0,
          .intakeMix = 0.1f,
          .hissMix = 0.05f,
          .tickMix = 0.15f,
          .crackle = 0.06f,
          .drive = 1.2f,
          .lowPass = 1800.0,
          .rms = 0.213f,
          .seed = 0x3d1d};
  return toClip("engine_mid", renderLayer(l));
}

dl::AudioClip engineHigh() {
  Layer l{.firings = kLayerFirings,
          .pulseWidth = 0.22f,
          .spread = 0.08f,
          .pipeHz = 450.0,
          .pipeQ = 3.5,
          .pipeMix = 0.9f,
          .bodyHz = 200.0,
          .bodyMix = 0.6f,
          .intakeHz = 1100.0,
          .intakeMix = 0.5f,
          .hissMix = 0.08f,
          .tickMix = 0.05f,
          .crackle = 0.0f,
          .drive = 3.0f,
          .lowPass = 3500.0,
          .rms = 0.67f,
          .seed = 0x41c4};
  return toClip("engine_high", renderLayer(l));
}

dl::AudioClip nitro() {
  const int64_t n = samplesFor(kNitroLoopSeconds);
  Rng rng(0x5a5a);
  Signal white(static_cast<size_t>(n));
  for (float& v : white)
    v = rng.bipolar();

  // A band of noise whose centre sweeps twice per loop (about 600 Hz to 3.2 kHz), over a low
  // rumble and a thin hiss; the whole swells once per loop.
  Signal out = white;
  Svf sweep(1400.0, 1.2);
  Svf rumble(350.0, 0.7);
  OnePoleHighPass hiss(6000.0);
  processLoop(out, [&](size_t i, float x) {
    const double lfo = std::sin(kTau * loopPhase(int64_t(i), 2, n));
    sweep.set(1400.0 * std::pow(2.0, 1.2 * lfo), 1.2);
    const float swell = 0.8f + 0.2f * sine(loopPhase(int64_t(i), 1, n));
    return swell * (sweep(x).band + 0.5f * rumble(x).low + 0.15f * hiss(x));
  });
  centre(out, true);
  normalize(out, 0.8f);
  return toClip("nitro", std::move(out));
}

}  // namespace game::sounds
