#pragma once
// A tiny chip-style sequencer: notes on band-limited pulse, saw and triangle voices, and noise
// drums, rendered into a buffer by beat position.
#include <cstdint>
#include <vector>

#include "engine/audio/synth/signal.h"

namespace dl::synth {

enum class Wave { Pulse12, Pulse25, Pulse50, Saw, Triangle };

struct Instrument {
  Wave wave = Wave::Pulse50;
  float gain = 0.3f;
  float attack = 0.004f;  // s
  float decay = 0.08f;    // s, down to sustain
  float sustain = 0.7f;   // level while held
  float release = 0.03f;  // s, taken from the end of the note so it ends silent
  float vibrato = 0.0f;   // depth in semitones, after the first 0.15 s of a note
  float vibratoRate = 5.5f;
  float brightness = 6000.0f;  // low-pass cutoff, Hz
};

struct Note {
  double beat;   // start
  double beats;  // length
  int midi;      // 69 = A4 = 440 Hz
  float velocity = 1.0f;
  float bend = 0.0f;  // semitones of glide over the note
};

enum class Drum { Kick, Snare, Hat, OpenHat };

struct Hit {
  double beat;
  Drum drum;
  float velocity = 1.0f;
};

double midiToHz(double midi);

class Sequencer {
 public:
  // `length` samples long; with `loop`, sounds that run past the end continue at the start.
  Sequencer(double bpm, int64_t length, bool loop);

  int64_t sampleAt(double beat) const;
  void play(const Instrument& instrument, const std::vector<Note>& notes);
  void play(const std::vector<Hit>& hits, float gain, uint64_t seed);

  Signal& output() { return out_; }

 private:
  double secondsPerBeat_;
  bool loop_;
  Signal out_;
};

// Builds the notes of a broken chord: `pattern` indexes into `chord` (semitones above `root`,
// +12 per octave past its end), one note every `step` beats from `start` for `beats`.
std::vector<Note> arpeggio(double start, double beats, double step, int root,
                           const std::vector<int>& chord, const std::vector<int>& pattern,
                           float velocity, double gate);

}  // namespace dl::synth
