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

// One engine layer. All frequencies are whole cycles per second and the loop lasts one second,
// so every oscillator ends its loop exactly where it started.
struct Layer {
  int fundamental;  // Hz: a band-limited saw
  int pulseHz;      // Hz: a narrow pulse, the exhaust bark
  float pulseWidth;
  int overtoneHz;     // Hz: a second saw for a thicker tone
  int subHz;          // Hz: a sine below it all
  int firings;        // per second: the amplitude thump of the cylinder
  float firingDepth;  // 0..1
  float firingShape;  // exponent: higher is a sharper thump
  float sawMix, pulseMix, overtoneMix, subMix;
  double noiseCentre, noiseQ;
  float noiseMix;
  double lowPass;
  float drive;
  uint64_t seed;
};

Signal renderLayer(const Layer& l) {
  const int64_t n = samplesFor(kEngineLoopSeconds);
  Rng rng(l.seed);
  // Each firing is a little stronger or weaker than the last; the list wraps with the loop.
  std::vector<float> strength(size_t(l.firings));
  for (float& s : strength)
    s = 1.0f + 0.18f * rng.bipolar();

  Signal tone(static_cast<size_t>(n)), thump(static_cast<size_t>(n)), noise(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const double firing = loopPhase(i, l.firings, n);
    const double cycle = double((i * l.firings) / n);
    const size_t c = size_t(cycle) % strength.size();
    const float s0 = strength[c], s1 = strength[(c + 1) % strength.size()];
    const float blend = float(firing * firing * (3.0 - 2.0 * firing));  // smoothstep
    const float shape = std::pow(0.5f + 0.5f * float(std::cos(kTau * firing)), l.firingShape);
    thump[size_t(i)] = (1.0f - l.firingDepth + l.firingDepth * shape) * (s0 + (s1 - s0) * blend);

    const double dtF = double(l.fundamental) / kRate;
    tone[size_t(i)] =
        l.sawMix * saw(loopPhase(i, l.fundamental, n), dtF) +
        l.pulseMix * pulse(loopPhase(i, l.pulseHz, n), double(l.pulseHz) / kRate, l.pulseWidth) +
        l.overtoneMix * saw(loopPhase(i, l.overtoneHz, n), double(l.overtoneHz) / kRate) +
        l.subMix * sine(loopPhase(i, l.subHz, n));
    noise[size_t(i)] = rng.bipolar();
  }
  Svf noiseBand(l.noiseCentre, l.noiseQ);
  processLoop(noise, [&](size_t, float x) { return noiseBand(x).band; });

  Signal out(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i)
    out[size_t(i)] = (tone[size_t(i)] + l.noiseMix * noise[size_t(i)]) * thump[size_t(i)];
  Svf body(l.lowPass, 0.8);
  processLoop(out, [&](size_t, float x) { return body(x).low; });
  normalize(out, 1.0f);
  softClip(out, l.drive);
  normalize(out, 0.85f);
  return out;
}

}  // namespace

dl::AudioClip engineIdle() {
  Layer l{.fundamental = 38,
          .pulseHz = 76,
          .pulseWidth = 0.35f,
          .overtoneHz = 57,
          .subHz = 19,
          .firings = 9,
          .firingDepth = 0.65f,
          .firingShape = 3.0f,
          .sawMix = 0.5f,
          .pulseMix = 0.35f,
          .overtoneMix = 0.15f,
          .subMix = 0.45f,
          .noiseCentre = 180.0,
          .noiseQ = 0.9,
          .noiseMix = 1.2f,
          .lowPass = 520.0,
          .drive = 1.6f,
          .seed = 0x1d1e};
  return toClip("engine_idle", renderLayer(l));
}

dl::AudioClip engineMid() {
  Layer l{.fundamental = 86,
          .pulseHz = 172,
          .pulseWidth = 0.25f,
          .overtoneHz = 129,
          .subHz = 43,
          .firings = 43,
          .firingDepth = 0.4f,
          .firingShape = 2.0f,
          .sawMix = 0.45f,
          .pulseMix = 0.3f,
          .overtoneMix = 0.2f,
          .subMix = 0.25f,
          .noiseCentre = 1100.0,
          .noiseQ = 1.0,
          .noiseMix = 0.9f,
          .lowPass = 1900.0,
          .drive = 1.8f,
          .seed = 0x3d1d};
  return toClip("engine_mid", renderLayer(l));
}

dl::AudioClip engineHigh() {
  Layer l{.fundamental = 172,
          .pulseHz = 172,
          .pulseWidth = 0.18f,
          .overtoneHz = 344,
          .subHz = 86,
          .firings = 86,
          .firingDepth = 0.3f,
          .firingShape = 2.0f,
          .sawMix = 0.4f,
          .pulseMix = 0.35f,
          .overtoneMix = 0.2f,
          .subMix = 0.15f,
          .noiseCentre = 3000.0,
          .noiseQ = 0.7,
          .noiseMix = 0.7f,
          .lowPass = 4200.0,
          .drive = 2.0f,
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
  normalize(out, 0.8f);
  return toClip("nitro", std::move(out));
}

}  // namespace game::sounds
