#include "engine/audio/synth/sequencer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/filters.h"
#include "engine/audio/synth/oscillators.h"
#include "engine/audio/synth/rng.h"

namespace dl::synth {

double midiToHz(double midi) {
  // Equal temperament: twelve semitones double the frequency, A4 (69) at 440 Hz.
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

Sequencer::Sequencer(double bpm, int64_t length, bool loop)
    : secondsPerBeat_(60.0 / bpm), loop_(loop), out_(static_cast<size_t>(length), 0.0f) {}

int64_t Sequencer::sampleAt(double beat) const {
  return int64_t(std::llround(beat * secondsPerBeat_ * kRate));
}

namespace {

float waveAt(Wave w, double phase, double dt) {
  switch (w) {
    case Wave::Pulse12:
      return pulse(phase, dt, 0.125);
    case Wave::Pulse25:
      return pulse(phase, dt, 0.25);
    case Wave::Pulse50:
      return pulse(phase, dt, 0.5);
    case Wave::Saw:
      return saw(phase, dt);
    case Wave::Triangle:
      return triangle(phase);
  }
  return 0.0f;
}

// Attack, decay to sustain, and a release that ends exactly at the end of the note.
float envelope(const Instrument& in, double t, double length) {
  const double release = std::min<double>(in.release, length * 0.5);
  double level;
  if (t < in.attack)
    level = t / in.attack;
  else if (t < in.attack + in.decay)
    level = 1.0 - (1.0 - in.sustain) * (t - in.attack) / in.decay;
  else
    level = in.sustain;
  const double untilEnd = length - t;
  if (untilEnd < release) level *= std::max(0.0, untilEnd / release);
  return float(level);
}

Signal renderNote(const Instrument& in, const Note& n, double seconds) {
  const int64_t count = samplesFor(seconds);
  Signal s(static_cast<size_t>(count));
  Phasor phasor;
  OnePoleLowPass tone(in.brightness);
  // The pitch is worked out once per note: a bend is a constant ratio per sample (a glide in
  // semitones is exponential in hertz), and only vibrato needs a power per sample.
  const double baseHz = midiToHz(n.midi);
  const double bendStep = std::exp2(n.bend / (12.0 * seconds * kRate));
  double bentHz = baseHz;
  for (int64_t i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    double hz = bentHz;
    bentHz *= bendStep;
    if (in.vibrato > 0.0f && t > 0.15)
      hz *= std::exp2(in.vibrato * std::sin(kTau * in.vibratoRate * (t - 0.15)) / 12.0);
    const double phase = phasor.tick(hz);
    s[size_t(i)] = tone(waveAt(in.wave, phase, hz / kRate)) * envelope(in, t, seconds);
  }
  return s;
}

Signal renderDrum(Drum d, Rng& rng) {
  const double seconds = d == Drum::Kick    ? 0.35
                         : d == Drum::Snare ? 0.25
                         : d == Drum::Hat   ? 0.06
                                            : 0.25;
  const int64_t count = samplesFor(seconds);
  Signal s(static_cast<size_t>(count));
  Phasor body;
  OnePoleHighPass sizzle(7000.0);
  Svf snap(1800.0, 0.8);
  for (int64_t i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    const float noise = rng.bipolar();
    float v = 0.0f;
    switch (d) {
      case Drum::Kick:  // a sine whose pitch drops fast: the thump
        v = sine(body.tick(50.0 + 120.0 * std::exp(-t / 0.03))) * float(std::exp(-t / 0.18));
        break;
      case Drum::Snare:  // rattle of band-passed noise over a short tone
        v = snap(noise).band * 1.6f * float(std::exp(-t / 0.09)) +
            0.5f * sine(body.tick(190.0)) * float(std::exp(-t / 0.05));
        break;
      case Drum::Hat:
        v = sizzle(noise) * float(std::exp(-t / 0.02));
        break;
      case Drum::OpenHat:
        v = sizzle(noise) * float(std::exp(-t / 0.12));
        break;
    }
    s[size_t(i)] = v;
  }
  fadeIn(s, samplesFor(0.001));
  fadeOut(s, samplesFor(0.01));
  return s;
}

}  // namespace

void Sequencer::play(const Instrument& instrument, const std::vector<Note>& notes) {
  for (const Note& n : notes) {
    const Signal s = renderNote(instrument, n, n.beats * secondsPerBeat_);
    mixInto(out_, s, sampleAt(n.beat), instrument.gain * n.velocity, loop_);
  }
}

void Sequencer::play(const std::vector<Hit>& hits, float gain, uint64_t seed) {
  Rng rng(seed);
  for (const Hit& h : hits)
    mixInto(out_, renderDrum(h.drum, rng), sampleAt(h.beat), gain * h.velocity, loop_);
}

std::vector<Note> arpeggio(double start, double beats, double step, int root,
                           const std::vector<int>& chord, const std::vector<int>& pattern,
                           float velocity, double gate) {
  std::vector<Note> notes;
  const int steps = int(std::lround(beats / step));
  for (int k = 0; k < steps; ++k) {
    const int index = pattern[size_t(k) % pattern.size()];
    const int octave = index / int(chord.size());
    const int midi = root + chord[size_t(index) % chord.size()] + 12 * octave;
    notes.push_back({start + k * step, step * gate, midi, velocity});
  }
  return notes;
}

}  // namespace dl::synth
