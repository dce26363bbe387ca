/*
 * Composes the two background loops from chord tables and hand-written melodies. Each tune turns
 * its eight chords into arpeggio, bass and drum events on a shared beat grid, renders them into a
 * sequencer whose buffer is exactly eight bars long, then centres and levels the mix. Sounds that
 * run past the last bar wrap to the start, which keeps the repeat seamless. Levelling has to
 * follow the last layer, or the stored loudness would be off.
 */
#include "game/audio/sounds/music.h"

#include <vector>

#include "engine/audio/synth/sequencer.h"

namespace game::sounds {

using namespace dl::synth;

namespace {

// Both chord tables, both melodies and the loop length are built on this count, so changing it
// means rewriting all of them.
constexpr int kBars = 8;
constexpr double kBeatsPerBar = 4.0;

// Beats count from the start of the note's own bar; melody() turns them into beats of the whole
// loop.
struct BarNote {
  double beat, beats;
  int midi;
};

// A melody written bar by bar (beats within the bar), placed end to end.
std::vector<Note> melody(const std::vector<std::vector<BarNote>>& bars, float velocity) {
  // The position in the outer list is the bar number: a note at beat 1.5 of the second bar lands
  // at 1 * 4 + 1.5 = 5.5. An empty bar adds no notes but still takes up its four beats.
  std::vector<Note> notes;
  for (size_t b = 0; b < bars.size(); ++b)
    for (const BarNote& n : bars[b])
      notes.push_back({b * kBeatsPerBar + n.beat, n.beats, n.midi, velocity});
  return notes;
}

struct Chord {
  int root;  // MIDI of the root in the 4th octave
  std::vector<int> tones;
};
// Semitones above the root: third at index 1, fifth at index 2. The menu's bass line reads index
// 2, so a chord needs at least three tones.
const std::vector<int> kMajor = {0, 4, 7};
const std::vector<int> kMinor = {0, 3, 7};

// The length comes from whole bars, so the repeat falls on a downbeat: 8 * 4 * 60 / 120 gives 16
// s, and 150 beats per minute gives 12.8 s.
Sequencer loopOf(double bpm) {
  const double seconds = kBars * kBeatsPerBar * 60.0 / bpm;
  return Sequencer(bpm, samplesFor(seconds), true);
}

}  // namespace

// The chord loop below collects events for the accompaniment; the lead takes a separate path
// through its own sequencer for the echo.
dl::AudioClip menuMusic() {
  Sequencer seq = loopOf(kMenuBpm);
  // C, Am, F, G, then C, Am, Dm, G: the closing G leads back to the C at the top of the loop.
  const Chord chords[kBars] = {{60, kMajor}, {57, kMinor}, {53, kMajor}, {55, kMajor},
                               {60, kMajor}, {57, kMinor}, {50, kMinor}, {55, kMajor}};

  const Instrument arp{.wave = Wave::Pulse12,
                       .gain = 0.16f,
                       .decay = 0.05f,
                       .sustain = 0.5f,
                       .release = 0.02f,
                       .brightness = 5000.0f};
  const Instrument bass{.wave = Wave::Triangle,
                        .gain = 0.55f,
                        .decay = 0.2f,
                        .sustain = 0.8f,
                        .release = 0.05f,
                        .brightness = 3000.0f};
  const Instrument lead{.wave = Wave::Pulse25,
                        .gain = 0.3f,
                        .attack = 0.01f,
                        .decay = 0.1f,
                        .sustain = 0.75f,
                        .release = 0.05f,
                        .vibrato = 0.15f,
                        .brightness = 4500.0f};

  std::vector<Note> bassNotes, arpNotes;
  std::vector<Hit> drums;
  for (int b = 0; b < kBars; ++b) {
    const Chord& c = chords[b];
    const double at = b * kBeatsPerBar;
    // The arpeggio sits an octave above the chord's root and the bass an octave below, which
    // leaves the middle to the lead: for C that is 72 and 48.
    std::vector<Note> a =
        arpeggio(at, kBeatsPerBar, 0.25, c.root + 12, c.tones, {0, 1, 2, 3, 2, 1}, 1.0f, 0.85);
    arpNotes.insert(arpNotes.end(), a.begin(), a.end());
    bassNotes.push_back({at, 1.8, c.root - 12});
    bassNotes.push_back({at + 2.0, 1.4, c.root - 12});
    // A short fifth leads into the next bar: over C it is 60 - 12 + 7 = 55. It ends at beat 3.95,
    // just short of the next root.
    bassNotes.push_back({at + 3.5, 0.45, c.root - 12 + c.tones[2]});
    for (int beat = 0; beat < 4; ++beat) {
      // Kick on beats 0 and 2, snare on 1 and 3, with a hat halfway between beats.
      drums.push_back({at + beat, beat % 2 ? Drum::Snare : Drum::Kick, beat % 2 ? 0.35f : 0.6f});
      drums.push_back({at + beat + 0.5, Drum::Hat, 0.25f});
    }
  }
  // One inner list per bar, in step with the chords; the lengths in each add up to four beats.
  const std::vector<Note> tune =
      melody({{{0, 1, 76}, {1, 1, 79}, {2, 1.5, 84}, {3.5, 0.5, 83}},
              {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 2, 76}},
              {{0, 1, 77}, {1, 1, 81}, {2, 1, 84}, {3, 1, 81}},
              {{0, 1.5, 79}, {1.5, 0.5, 77}, {2, 1, 74}, {3, 1, 71}},
              {{0, 1, 76}, {1, 1, 79}, {2, 1, 84}, {3, 0.5, 86}, {3.5, 0.5, 84}},
              {{0, 1.5, 81}, {1.5, 0.5, 84}, {2, 2, 88}},
              {{0, 1, 86}, {1, 1, 84}, {2, 1, 81}, {3, 1, 77}},
              {{0, 2, 79}, {2, 1, 74}, {3, 1, 71}}},
             1.0f);

  seq.play(arp, arpNotes);
  seq.play(bass, bassNotes);
  // The echo works on a whole buffer, so the lead is rendered alone to keep arpeggio, bass and
  // drums dry. The same tempo gives both buffers the same length, which the wrapped mix needs to
  // stay aligned.
  Sequencer leadOnly = loopOf(kMenuBpm);
  leadOnly.play(lead, tune);
  // Dotted-eighth echo on the lead, wrapping with the loop.
  loopEcho(leadOnly.output(), leadOnly.sampleAt(0.75), 0.3f, 0.35f);
  mixInto(seq.output(), leadOnly.output(), 0, 1.0f, true);
  seq.play(drums, 0.5f, 0x3e7u);
  centre(seq.output(), true);
  // The menu plays its music at full level, with nothing else but clicks: about -16 LUFS.
  normalize(seq.output(), 0.6f);
  return toClip("music_menu", std::move(seq.output()));
}

dl::AudioClip rideMusic() {
  Sequencer seq = loopOf(kRideBpm);
  // The last chord is E major rather than minor: its G sharp, also in the tune's last bar, pulls
  // back to the A minor that opens the loop.
  const Chord chords[kBars] = {{57, kMinor}, {53, kMajor}, {60, kMajor}, {55, kMajor},
                               {57, kMinor}, {53, kMajor}, {55, kMajor}, {52, kMajor}};

  const Instrument arp{.wave = Wave::Pulse12,
                       .gain = 0.13f,
                       .decay = 0.04f,
                       .sustain = 0.4f,
                       .release = 0.015f,
                       .brightness = 5500.0f};
  const Instrument bass{.wave = Wave::Pulse50,
                        .gain = 0.22f,
                        .decay = 0.06f,
                        .sustain = 0.7f,
                        .release = 0.02f,
                        .brightness = 1400.0f};
  const Instrument lead{.wave = Wave::Pulse25,
                        .gain = 0.28f,
                        .decay = 0.08f,
                        .sustain = 0.8f,
                        .release = 0.03f,
                        .vibrato = 0.12f,
                        .vibratoRate = 6.0f,
                        .brightness = 5000.0f};

  std::vector<Note> bassNotes, arpNotes;
  // Filled bar by bar, then with the closing roll at beats 31, 31.25, 31.5 and 31.75, rising from
  // 0.3 to 0.6. The list is therefore not in time order.
  std::vector<Hit> drums;
  for (int b = 0; b < kBars; ++b) {
    const Chord& c = chords[b];
    const double at = b * kBeatsPerBar;
    std::vector<Note> a =
        arpeggio(at, kBeatsPerBar, 0.25, c.root + 12, c.tones, {0, 2, 1, 3, 2, 4, 3, 1}, 1.0f, 0.7);
    arpNotes.insert(arpNotes.end(), a.begin(), a.end());
    // Driving eighths jumping between the root and its octave.
    for (int e = 0; e < 8; ++e)
      bassNotes.push_back({at + e * 0.5, 0.42, c.root - 24 + (e % 2 ? 12 : 0)});
    for (int beat = 0; beat < 4; ++beat) {
      drums.push_back({at + beat, Drum::Kick, 0.8f});
      // The snare is added on top of the kick here, not in place of it as in the menu's beat.
      if (beat % 2) drums.push_back({at + beat, Drum::Snare, 0.6f});
      drums.push_back({at + beat + 0.5, Drum::Hat, 0.35f});
    }
    // Bars 4 and 8. The second one starts at beat 31.5 of 32, so its tail depends on the loop's
    // wrapping.
    if (b % 4 == 3) drums.push_back({at + 3.5, Drum::OpenHat, 0.4f});  // rings over the bar line
  }
  // A snare roll into the top of the loop.
  for (int s = 0; s < 4; ++s)
    drums.push_back({(kBars - 1) * kBeatsPerBar + 3.0 + 0.25 * s, Drum::Snare, 0.3f + 0.1f * s});

  // Bar for bar over the chords above, with each bar again filling four beats.
  const std::vector<Note> tune =
      melody({{{0, 0.5, 69},
               {0.5, 0.5, 72},
               {1, 0.5, 76},
               {1.5, 0.5, 81},
               {2, 1, 79},
               {3, 0.5, 76},
               {3.5, 0.5, 72}},
              {{0, 1, 77}, {1, 0.5, 76}, {1.5, 0.5, 74}, {2, 1.5, 72}, {3.5, 0.5, 74}},
              {{0, 0.5, 76}, {0.5, 0.5, 79}, {1, 1, 84}, {2, 0.5, 83}, {2.5, 0.5, 79}, {3, 1, 76}},
              {{0, 1.5, 74}, {1.5, 0.5, 71}, {2, 1, 79}, {3, 1, 74}},
              {{0, 0.5, 81}, {0.5, 0.5, 79}, {1, 0.5, 76}, {1.5, 0.5, 72}, {2, 1, 76}, {3, 1, 81}},
              {{0, 0.5, 84}, {0.5, 0.5, 81}, {1, 1, 77}, {2, 0.5, 76}, {2.5, 0.5, 77}, {3, 1, 81}},
              {{0, 1, 79}, {1, 0.5, 83}, {1.5, 0.5, 86}, {2, 2, 83}},
              {{0, 0.5, 80}, {0.5, 0.5, 76}, {1, 0.5, 71}, {1.5, 0.5, 68}, {2, 1, 64}, {3, 1, 68}}},
             1.0f);

  // No echo on this lead, so all the parts can share one buffer.
  seq.play(arp, arpNotes);
  seq.play(bass, bassNotes);
  seq.play(lead, tune);
  seq.play(drums, 0.55f, 0x7a1du);
  centre(seq.output(), true);
  // Mastered for where the ride plays it: at a channel level of 0.03 (30 dB under the menu's
  // music), under the engine. Its samples therefore run far past 1, so that it lands about
  // 20 dB under the engine rather than 30 dB under silence; the master bus sees only the mix.
  normalizeRms(seq.output(), kRideMusicRms);
  return toClip("music_ride", std::move(seq.output()));
}

}  // namespace game::sounds
