#pragma once
// Measurements of recorded sound for tests: levels (peak, true peak, DC, RMS), integrated
// loudness (EBU R 128, through libebur128) and the fundamental frequency over time.
#include <filesystem>
#include <optional>
#include <vector>

namespace dl::test {

// Interleaved float samples.
struct Recording {
  int rate = 44100;
  int channels = 2;
  std::vector<float> samples;

  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  double seconds() const { return double(frames()) / double(rate); }
  // Frames from `from` to `to` seconds (clipped to the recording).
  Recording slice(double from, double to) const;
  // One channel.
  std::vector<float> channel(int c) const;
};

// A WAV file of 32-bit float or 16-bit integer samples; nothing for anything else.
std::optional<Recording> readWav(const std::filesystem::path& file);
// A mono signal as a recording of `channels` identical channels.
Recording fromMono(const std::vector<float>& mono, int rate, int channels = 2);

struct Levels {
  double peakDb = 0.0;      // dBFS of the largest sample
  double truePeakDb = 0.0;  // dBTP: the peak between samples too, 4× oversampled
  double rmsDb = 0.0;       // dBFS over every sample of every channel
  double loudness = 0.0;    // LUFS, integrated (gated); kSilence for silence
  std::vector<double> dc;   // mean of each channel
};
inline constexpr double kSilence = -200.0;  // what the dB figures say of silence

Levels measure(const Recording& r);
// Integrated loudness alone (cheaper than measure()).
double loudness(const Recording& r);
double rmsDb(const std::vector<float>& samples);

// The fundamental of a mono signal every `hop` s, by the YIN method (the lag at which the signal
// best repeats itself, normalised against the mean of shorter lags), searched between `minHz` and
// `maxHz`. Frames quieter than -60 dBFS, or without a clear repetition, have hz = 0.
struct PitchFrame {
  double time = 0.0;  // s, centre of the window
  double hz = 0.0;
  double rmsDb = kSilence;
};
std::vector<PitchFrame> trackPitch(const std::vector<float>& mono, int rate, double minHz,
                                   double maxHz, double hop = 0.02);

}  // namespace dl::test
