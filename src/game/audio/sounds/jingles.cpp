/*
 * Renders the two end-of-level tunes offline: notes timed in beats are played by chip-style
 * instruments into one fixed-length, non-looping buffer, which is then centred, levelled and
 * handed over as a named clip. Levelling comes last, since a later change to the samples would
 * shift the level it set.
 */
#include "game/audio/sounds/jingles.h"

#include "engine/audio/synth/sequencer.h"

namespace game::sounds {

using namespace dl::synth;

dl::AudioClip levelComplete() {
  Sequencer seq(160.0, samplesFor(2.4), false);
  const Instrument lead{.wave = Wave::Pulse25,
                        .gain = 0.35f,
                        .decay = 0.1f,
                        .sustain = 0.8f,
                        .release = 0.25f,
                        .vibrato = 0.2f,
                        .brightness = 5000.0f};
  const Instrument chord{.wave = Wave::Pulse12,
                         .gain = 0.18f,
                         .attack = 0.02f,
                         .decay = 0.2f,
                         .sustain = 0.7f,
                         .release = 0.3f,
                         .brightness = 4000.0f};
  const Instrument bass{
      .wave = Wave::Triangle, .gain = 0.5f, .decay = 0.1f, .sustain = 0.8f, .release = 0.2f};
  // At 160 beats per minute a beat lasts 0.375 s, so the held notes end at beat 5.5, or 2.06 s,
  // which leaves about 0.34 s of the buffer for their releases.
  seq.play(lead, {{0.0, 0.5, 72}, {0.5, 0.5, 76}, {1.0, 0.5, 79}, {1.5, 4.0, 84}});
  seq.play(chord, {{1.5, 4.0, 76}, {1.5, 4.0, 79}, {1.5, 4.0, 88}});
  seq.play(bass, {{0.0, 0.75, 48}, {0.75, 0.75, 55}, {1.5, 4.0, 48}});
  centre(seq.output(), false);
  // Nine decibels under full scale, like the countdown: a fanfare, not a blast.
  normalize(seq.output(), 0.28f);
  return toClip("level_complete", std::move(seq.output()));
}

dl::AudioClip levelFail() {
  Sequencer seq(100.0, samplesFor(2.4), false);
  const Instrument lead{.wave = Wave::Pulse50,
                        .gain = 0.3f,
                        .attack = 0.01f,
                        .decay = 0.15f,
                        .sustain = 0.7f,
                        .release = 0.2f,
                        .vibrato = 0.35f,
                        .vibratoRate = 4.5f,
                        .brightness = 2500.0f};
  const Instrument bass{
      .wave = Wave::Triangle, .gain = 0.5f, .decay = 0.1f, .sustain = 0.8f, .release = 0.15f};
  // Semitone steps, each 0.7 beats long but 0.75 apart, so neighbours stay separated.
  const std::vector<Note> fall = {
      {0.0, 0.7, 67}, {0.75, 0.7, 66}, {1.5, 0.7, 65}, {2.25, 1.5, 64, 1.0f, -1.0f}};
  seq.play(lead, fall);
  std::vector<Note> low;
  // The bass shadows the lead two octaves down (67 becomes 43) and copies its bend, so both sag
  // together.
  for (const Note& n : fall)
    low.push_back({n.beat, n.beats, n.midi - 24, 1.0f, n.bend});
  seq.play(bass, low);
  centre(seq.output(), false);
  normalize(seq.output(), 0.28f);
  return toClip("level_fail", std::move(seq.output()));
}

}  // namespace game::sounds
