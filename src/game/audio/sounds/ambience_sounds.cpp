#include "game/audio/sounds/ambience_sounds.h"

#include <cmath>

#include "engine/audio/synth/filters.h"
#include "engine/audio/synth/oscillators.h"
#include "engine/audio/synth/rng.h"
#include "engine/audio/synth/signal.h"

namespace game::sounds {

using namespace dl::synth;

namespace {

Signal whiteNoise(int64_t n, uint64_t seed) {
  Rng rng(seed);
  Signal s(static_cast<size_t>(n));
  for (float& v : s)
    v = rng.bipolar();
  return s;
}

}  // namespace

dl::AudioClip crowd() {
  const int64_t n = samplesFor(kCrowdLoopSeconds);
  Rng rng(0xc20d);

  // Many voices blur into bands of noise around the speech formants.
  Signal murmur = whiteNoise(n, 0xc20e);
  Signal cheer = murmur;
  Svf low(420.0, 1.3), mid(850.0, 1.1), high(1700.0, 1.6), bright(2600.0, 1.0);
  processLoop(murmur, [&](size_t, float x) {
    return low(x).band + 0.8f * mid(x).band + 0.45f * high(x).band;
  });
  processLoop(cheer, [&](size_t, float x) { return bright(x).band; });

  // Slow flutter of the crowd's loudness: noise through a 4 Hz low-pass.
  Signal flutter = whiteNoise(n, 0xc20f);
  OnePoleLowPass slow(4.0);
  processLoop(flutter, [&](size_t, float x) { return slow(x); });
  normalize(flutter, 1.0f);

  // Swells of cheering: raised-cosine bumps, measured around the loop so one near the end
  // carries on at the start.
  struct Swell {
    double at, width;
    float height;
  };
  Swell swells[3];
  const double centres[3] = {1.2, 3.9, 6.3};
  for (int k = 0; k < 3; ++k)
    swells[k] = {centres[k] + rng.range(-0.3f, 0.3f), rng.range(1.0f, 1.8f), rng.range(0.5f, 0.9f)};

  Signal out(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    float bump = 0.0f;
    for (const Swell& s : swells) {
      double d = std::fabs(t - s.at);
      d = std::fmin(d, kCrowdLoopSeconds - d);
      if (d < s.width * 0.5) bump += s.height * float(0.5 + 0.5 * std::cos(kTau * d / s.width));
    }
    const float level = 0.75f + 0.25f * flutter[size_t(i)];
    out[size_t(i)] = level * ((1.0f + bump) * murmur[size_t(i)] + bump * cheer[size_t(i)]);
  }
  centre(out, true);
  normalize(out, 0.7f);
  return toClip("crowd", std::move(out));
}

dl::AudioClip siren() {
  const int64_t n = samplesFor(kSirenLoopSeconds);
  // The wail: 700 Hz up to 1250 Hz and back once per loop. The sweep is scaled a hair so the
  // loop holds a whole number of cycles and the wave meets its own start.
  std::vector<double> hz(static_cast<size_t>(n));
  double cycles = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    hz[size_t(i)] = 700.0 + 550.0 * (0.5 - 0.5 * std::cos(kTau * double(i) / double(n)));
    cycles += hz[size_t(i)] / kRate;
  }
  const double fit = std::round(cycles) / cycles;
  Signal out(static_cast<size_t>(n));
  double phase = 0.25;  // starts on the flat top of the wave, away from its steep edges
  for (int64_t i = 0; i < n; ++i) {
    // Odd harmonics at 1/k: a square wave's recipe, cut off well below the Nyquist frequency.
    float v = 0.0f;
    for (int k = 1; k <= 7; k += 2)
      v += sine(std::fmod(k * phase, 1.0)) / float(k);
    out[size_t(i)] = v;
    phase += hz[size_t(i)] * fit / kRate;
    phase -= std::floor(phase);
  }
  centre(out, true);
  normalize(out, 0.7f);
  return toClip("police_siren", std::move(out));
}

dl::AudioClip skid() {
  const int64_t n = samplesFor(kSkidLoopSeconds);
  Signal out = whiteNoise(n, 0x5c1d);
  // Narrow resonances are the rubber's squeal; a wide low band is the scrub. Flutters 5 times
  // per second (8 times per loop).
  Svf squeal(1900.0, 9.0), overtone(2750.0, 12.0), scrub(900.0, 2.0);
  processLoop(out, [&](size_t i, float x) {
    const float flutter = 0.8f + 0.2f * sine(loopPhase(int64_t(i), 8, n));
    return flutter * (squeal(x).band + 0.7f * overtone(x).band + 0.3f * scrub(x).band);
  });
  centre(out, true);
  normalize(out, 0.6f);
  return toClip("skid", std::move(out));
}

// The rolling sounds are loops to be pitched up with speed by the bike (pitch 1 at about 60).
dl::AudioClip rollStreet() {
  const int64_t n = samplesFor(kRollLoopSeconds);
  // Tyre roar on tarmac: a dull band of noise, a hint of tread whine over it, and the slow
  // waver of the contact patch.
  Signal out = whiteNoise(n, 0x5717);
  Svf roar(260.0, 0.7), whine(1150.0, 6.0);
  processLoop(out, [&](size_t i, float x) {
    const float waver = 0.85f + 0.15f * sine(loopPhase(int64_t(i), 3, n));
    return waver * (roar(x).low + 0.08f * whine(x).band);
  });
  centre(out, true);
  normalizeRms(out, 0.05f);
  return toClip("roll_street", std::move(out));
}

dl::AudioClip rollDirt() {
  const int64_t n = samplesFor(kRollLoopSeconds);
  Rng rng(0x62a7);
  // Stones kicked and crushed: sparse clicks of random strength, about 300 a second, over the
  // rumble of the knobbly tyre on loose ground.
  Signal stones(static_cast<size_t>(n), 0.0f);
  for (float& v : stones)
    if (rng.unit() < 0.007f) v = rng.bipolar();
  Signal rumble = whiteNoise(n, 0x62a8);
  Svf click(1800.0, 0.9), ground(160.0, 0.8);
  Svf dull(2800.0, 0.7);  // the crunch is dull through the tyre, no hiss above it
  processLoop(stones, [&](size_t, float x) { return dull(click(x).band).low; });
  processLoop(rumble, [&](size_t, float x) { return ground(x).low; });
  normalizeRms(stones, 1.0f);
  normalizeRms(rumble, 1.0f);
  Signal out(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i)
    out[size_t(i)] = 0.5f * stones[size_t(i)] + 0.8f * rumble[size_t(i)];
  centre(out, true);
  normalizeRms(out, 0.05f);
  return toClip("roll_dirt", std::move(out));
}

dl::AudioClip rollGrass() {
  const int64_t n = samplesFor(kRollLoopSeconds);
  // Blades swishing past the tyre and the soft thump of the turf.
  Signal out = whiteNoise(n, 0x62a5);
  Svf swish(2200.0, 1.2), turf(120.0, 0.8);
  Svf soft(3500.0, 0.7);
  processLoop(out, [&](size_t i, float x) {
    const float flutter = 0.7f + 0.3f * sine(loopPhase(int64_t(i), 7, n));
    return soft(flutter * 0.35f * swish(x).band).low + turf(x).low;
  });
  centre(out, true);
  normalizeRms(out, 0.045f);
  return toClip("roll_grass", std::move(out));
}

dl::AudioClip wind() {
  const int64_t n = samplesFor(kWindLoopSeconds);
  // Air past the helmet: low roar with slow gusts, and a faint whistle that comes and goes.
  Signal gusts = whiteNoise(n, 0x3d1f);
  OnePoleLowPass slow(1.5);
  processLoop(gusts, [&](size_t, float x) { return slow(x); });
  normalize(gusts, 1.0f);
  Signal out = whiteNoise(n, 0x3d20);
  Svf roar(380.0, 0.6), whistle(1700.0, 5.0);
  processLoop(out, [&](size_t i, float x) {
    const float g = 0.75f + 0.25f * gusts[i];
    return g * roar(x).low + 0.06f * g * g * whistle(x).band;
  });
  centre(out, true);
  normalizeRms(out, 0.1f);
  return toClip("wind", std::move(out));
}

}  // namespace game::sounds
