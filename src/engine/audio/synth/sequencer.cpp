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

// Attack, decay to sustain, and a release that ends exactly at the end of the note. Made once
// per note, so a sample costs a few multiplications.
class Envelope {
 public:
  Envelope(const Instrument& in, double length)
      : attackEnd_(in.attack),
        decayEnd_(in.attack + in.decay),
        sustain_(in.sustain),
        perAttack_(1.0 / in.attack),
        perDecay_((1.0 - in.sustain) / in.decay),
        length_(length) {
    const double release = std::min<double>(in.release, length * 0.5);
    releaseStart_ = length - release;
    perRelease_ = release > 0 ? 1.0 / release : 0.0;
  }
  float operator()(double t) const {
    double level;
    if (t < attackEnd_)
      level = t * perAttack_;
    else if (t < decayEnd_)
      level = 1.0 - (t - attackEnd_) * perDecay_;
    else
      level = sustain_;
    if (t > releaseStart_) level *= std::max(0.0, (length_ - t) * perRelease_);
    return float(level);
  }

 private:
  double attackEnd_, decayEnd_, sustain_, perAttack_, perDecay_, length_;
  double releaseStart_ = 0, perRelease_ = 0;
};

// Samples between updates of the vibrato's pitch factor: at 5 to 6 Hz of vibrato a step every
// 0.2 ms is far below hearing, and it spares a sine and a power per sample.
constexpr int64_t kVibratoStep = 8;

// The note's samples with the wave chosen once (waveAt(phase, dt) for this instrument).
template <class WaveAt>
Signal renderNoteWith(const Instrument& in, const Note& n, double seconds, WaveAt waveAt) {
  const int64_t count = samplesFor(seconds);
  Signal s(static_cast<size_t>(count));
  Phasor phasor;
  OnePoleLowPass tone(in.brightness);
  // The pitch is worked out once per note: a bend is a constant ratio per sample (a glide in
  // semitones is exponential in hertz), and only vibrato needs a power now and then.
  const double baseHz = midiToHz(n.midi);
  const double bendStep = std::exp2(n.bend / (12.0 * seconds * kRate));
  double bentHz = baseHz;
  double vibrato = 1.0;
  const Envelope envelope(in, seconds);
  for (int64_t i = 0; i < count; ++i) {
    const double t = double(i) * (1.0 / kRate);
    if (in.vibrato > 0.0f && t > 0.15 && i % kVibratoStep == 0)
      vibrato = std::exp2(in.vibrato * std::sin(kTau * in.vibratoRate * (t - 0.15)) / 12.0);
    const double hz = bentHz * vibrato;
    bentHz *= bendStep;
    const double phase = phasor.tick(hz);
    s[size_t(i)] = tone(waveAt(phase, hz * (1.0 / kRate))) * envelope(t);
  }
  return s;
}

Signal renderNote(const Instrument& in, const Note& n, double seconds) {
  switch (in.wave) {
    case Wave::Pulse12:
      return renderNoteWith(in, n, seconds,
                            [](double p, double dt) { return pulse(p, dt, 0.125); });
    case Wave::Pulse25:
      return renderNoteWith(in, n, seconds, [](double p, double dt) { return pulse(p, dt, 0.25); });
    case Wave::Pulse50:
      return renderNoteWith(in, n, seconds, [](double p, double dt) { return pulse(p, dt, 0.5); });
    case Wave::Saw:
      return renderNoteWith(in, n, seconds, [](double p, double dt) { return saw(p, dt); });
    case Wave::Triangle:
      break;
  }
  return renderNoteWith(in, n, seconds, [](double p, double) { return triangle(p); });
}

double drumSeconds(Drum d) {
  return d == Drum::Kick ? 0.35 : d == Drum::Snare ? 0.25 : d == Drum::Hat ? 0.06 : 0.25;
}

// exp(-t / tau) at successive samples is a constant factor per sample: one multiply each.
struct Decay {
  explicit Decay(double tau) : step(std::exp(-1.0 / (tau * kRate))) {}
  float next() {
    const double v = level;
    level *= step;
    return float(v);
  }
  double step, level = 1.0;
};

// One hit; each sample of it draws one noise value, drums without noise too, so the noise of
// later hits does not depend on which drums came before.
Signal renderDrum(Drum d, Rng& rng) {
  const int64_t count = samplesFor(drumSeconds(d));
  Signal s(static_cast<size_t>(count));
  Phasor body;
  OnePoleHighPass sizzle(7000.0);
  Svf snap(1800.0, 0.8);
  Decay fast(d == Drum::Kick ? 0.03 : d == Drum::Snare ? 0.09 : d == Drum::Hat ? 0.02 : 0.12);
  Decay slow(d == Drum::Kick ? 0.18 : 0.05);
  for (int64_t i = 0; i < count; ++i) {
    const float noise = rng.bipolar();
    float v = 0.0f;
    switch (d) {
      case Drum::Kick:  // a sine whose pitch drops fast: the thump
        v = sine(body.tick(50.0 + 120.0 * double(fast.next()))) * slow.next();
        break;
      case Drum::Snare:  // rattle of band-passed noise over a short tone
        v = snap(noise).band * 1.6f * fast.next() + 0.5f * sine(body.tick(190.0)) * slow.next();
        break;
      case Drum::Hat:
      case Drum::OpenHat:
        v = sizzle(noise) * fast.next();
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
  // A kick uses no noise, so every kick is the same: made once, its noise draws skipped after.
  Signal kick;
  for (const Hit& h : hits) {
    if (h.drum == Drum::Kick && !kick.empty()) {
      rng.skip(kick.size());
    } else if (h.drum == Drum::Kick) {
      kick = renderDrum(h.drum, rng);
    }
    mixInto(out_, h.drum == Drum::Kick ? kick : renderDrum(h.drum, rng), sampleAt(h.beat),
            gain * h.velocity, loop_);
  }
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
