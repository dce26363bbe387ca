/*
 * Turns recorded or generated samples into figures a test can compare. A Recording comes from
 * readWav() or fromMono() and can be cut with slice(); measure() and loudness() feed it to a
 * libebur128 meter, while sample peak, RMS and DC are computed directly. trackPitch() takes a mono
 * signal, thins it with decimate() and looks for the lag at which it repeats. Silence and failed
 * meter queries come out as kSilence, so silent input still gives a finite dB figure.
 */
#include "support/audio_analysis.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace dl::test {
namespace {

// Amplitude to dB, hence the factor 20: 0.5 gives about -6.02. Zero has no logarithm and becomes
// kSilence.
double toDb(double linear) {
  return linear > 0.0 ? 20.0 * std::log10(linear) : kSilence;
}

uint32_t le32(const unsigned char* p) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more does not overflow a
  // signed int.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
  return uint16_t(p[0] | p[1] << 8);
}

struct MeterDeleter {
  void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
};

// Feeds the whole recording to the meter at construction. `state` is null when the library refuses
// the format, so it is checked before each use; `mode` must include whatever is queried later.
struct Meter {
  Meter(const Recording& r, int mode)
      : state(ebur128_init(unsigned(r.channels), unsigned(r.rate), mode)) {
    if (state && r.frames() > 0)
      ebur128_add_frames_float(state.get(), r.samples.data(), r.frames());
  }
  double loudness() {
    double lufs = -HUGE_VAL;
    if (!state || ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS) return kSilence;
    // The library reports minus infinity when nothing passes its gate.
    return std::isfinite(lufs) ? lufs : kSilence;
  }
  std::unique_ptr<ebur128_state, MeterDeleter> state;
};

// Every `factor`-th sample of a signal low-passed below the new Nyquist frequency (a windowed
// sinc of 31 taps cut at 80 % of it), for a pitch search that need not look at the highs.
std::vector<float> decimate(const std::vector<float>& x, int factor) {
  constexpr int kHalf = 15;
  // With factor 5 this is 0.08 of the input rate: 3528 Hz at 44100, under the new Nyquist
  // frequency of 4410.
  const double cut = 0.8 * 0.5 / factor;  // of the input rate
  double taps[2 * kHalf + 1];
  double sum = 0.0;
  for (int k = -kHalf; k <= kHalf; ++k) {
    // At k = 0 the quotient is 0/0, so its limit is used.
    const double sinc = k == 0 ? 2.0 * cut : std::sin(2.0 * M_PI * cut * k) / (M_PI * k);
    const double window = 0.54 + 0.46 * std::cos(M_PI * k / (kHalf + 1));
    taps[k + kHalf] = sinc * window;
    sum += taps[k + kHalf];
  }
  std::vector<float> y;
  for (size_t i = 0; i < x.size(); i += size_t(factor)) {
    double v = 0.0;
    for (int k = -kHalf; k <= kHalf; ++k) {
      const int64_t j = int64_t(i) + k;
      // Samples beyond either end count as zero, so the first and last outputs are slightly
      // weakened.
      if (j >= 0 && j < int64_t(x.size())) v += taps[k + kHalf] * x[size_t(j)];
    }
    // Dividing by the sum of the taps gives a constant signal a gain of 1.
    y.push_back(float(v / sum));
  }
  return y;
}

}  // namespace

Recording Recording::slice(double from, double to) const {
  Recording r;
  r.rate = rate;
  r.channels = channels;
  const size_t a = std::min(frames(), size_t(std::max(0.0, from) * rate));
  // The end is held between `a` and the last frame, so a reversed or out-of-range span gives an
  // empty recording, not a bad iterator.
  const size_t b = std::clamp(size_t(std::max(0.0, to) * rate), a, frames());
  r.samples.assign(samples.begin() + long(a * size_t(channels)),
                   samples.begin() + long(b * size_t(channels)));
  return r;
}

std::vector<float> Recording::channel(int c) const {
  std::vector<float> out;
  out.reserve(frames());
  for (size_t f = 0; f < frames(); ++f)
    out.push_back(samples[f * size_t(channels) + size_t(c)]);
  return out;
}

// Walks the RIFF chunks and returns at the first "data" chunk, so "fmt " has to come before it. An
// unreadable file yields no bytes and fails the header check.
std::optional<Recording> readWav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  Recording r;
  int format = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    const size_t size = le32(chunk + 4);
    const unsigned char* body = chunk + 8;
    // A chunk claiming more bytes than the file holds rejects the file before its body is read.
    if (at + 8 + size > bytes.size()) return std::nullopt;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      format = le16(body);
      r.channels = le16(body + 2);
      r.rate = int(le32(body + 4));
      bits = le16(body + 14);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Format 3 is IEEE float and 1 is integer PCM. The 16-bit samples are divided by 32768, so
      // -32768 becomes -1.0 and 32767 just under 1.0.
      if (format == 3 && bits == 32) {
        r.samples.resize(size / 4);
        std::memcpy(r.samples.data(), body, r.samples.size() * 4);
      } else if (format == 1 && bits == 16) {
        for (size_t i = 0; i + 1 < size; i += 2)
          r.samples.push_back(float(int16_t(le16(body + i))) / 32768.0f);
      } else {
        return std::nullopt;
      }
      return r.channels > 0 ? std::optional<Recording>(std::move(r)) : std::nullopt;
    }
    // Chunks are padded to an even length: a body of 5 bytes advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

Recording fromMono(const std::vector<float>& mono, int rate, int channels) {
  Recording r;
  r.rate = rate;
  r.channels = channels;
  r.samples.reserve(mono.size() * size_t(channels));
  for (float v : mono)
    for (int c = 0; c < channels; ++c)
      r.samples.push_back(v);
  return r;
}

double rmsDb(const std::vector<float>& samples) {
  if (samples.empty()) return kSilence;
  double sum = 0.0;
  for (float v : samples)
    sum += double(v) * v;
  return toDb(std::sqrt(sum / double(samples.size())));
}

double loudness(const Recording& r) {
  return Meter(r, EBUR128_MODE_I).loudness();
}

Levels measure(const Recording& r) {
  Levels l;
  // The true peak can be queried only if its mode was requested before the frames were added.
  Meter meter(r, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  l.loudness = meter.loudness();
  double truePeak = 0.0;
  for (int c = 0; c < r.channels; ++c) {
    double p = 0.0;
    if (meter.state && ebur128_true_peak(meter.state.get(), unsigned(c), &p) == EBUR128_SUCCESS)
      truePeak = std::max(truePeak, p);
  }
  l.truePeakDb = toDb(truePeak);
  float peak = 0.0f;
  for (float v : r.samples)
    peak = std::max(peak, std::fabs(v));
  l.peakDb = toDb(peak);
  l.rmsDb = rmsDb(r.samples);
  for (int c = 0; c < r.channels; ++c) {
    double sum = 0.0;
    for (size_t f = 0; f < r.frames(); ++f)
      sum += r.samples[f * size_t(r.channels) + size_t(c)];
    l.dc.push_back(r.frames() > 0 ? sum / double(r.frames()) : 0.0);
  }
  return l;
}

std::vector<PitchFrame> trackPitch(const std::vector<float>& mono, int rate, double minHz,
                                   double maxHz, double hop) {
  // Keeps the thinned rate at 8 times maxHz or more where the input allows: 44100 Hz and maxHz
  // 1000 give factor 5 and a rate of 8820.
  const int factor = std::max(1, int(rate / (8.0 * maxHz)));
  const std::vector<float> y = decimate(mono, factor);
  const double r = double(rate) / factor;
  const size_t window = size_t(0.04 * r);
  // At least 2, so the neighbour d[lag - 1] is a computed value. At 8820 Hz, a range of 50 to 1000
  // Hz gives lags 8 to 178.
  const size_t lagMin = std::max<size_t>(2, size_t(r / maxHz));
  const size_t lagMax = size_t(std::ceil(r / minHz)) + 1;
  const size_t step = std::max<size_t>(1, size_t(hop * r));
  constexpr double kThreshold = 0.2;
  std::vector<PitchFrame> frames;
  std::vector<double> d(lagMax + 1);
  // Each frame reads window + lagMax samples from `s`; a signal shorter than that gives no frames.
  for (size_t s = 0; s + window + lagMax < y.size(); s += step) {
    PitchFrame f;
    f.time = (double(s) + 0.5 * double(window)) / r;
    const size_t from = s * size_t(factor), to = (s + window) * size_t(factor);
    // Level comes from the original samples, so the highs removed by decimate() still count.
    f.rmsDb = rmsDb(std::vector<float>(mono.begin() + long(from), mono.begin() + long(to)));
    // Difference function, then its cumulative-mean normalisation.
    double running = 0.0;
    d[0] = 1.0;
    for (size_t lag = 1; lag <= lagMax; ++lag) {
      double sum = 0.0;
      for (size_t j = 0; j < window; ++j) {
        const double e = double(y[s + j]) - double(y[s + j + lag]);
        sum += e * e;
      }
      running += sum;
      // Differences of 4, 2 and 0 at lags 1 to 3 become 1, 0.67 and 0. Total silence gives 1,
      // meaning no repetition.
      d[lag] = running > 0.0 ? sum * double(lag) / running : 1.0;
    }
    if (f.rmsDb > -60.0) {
      for (size_t lag = lagMin; lag < lagMax; ++lag) {
        // The first dip under the threshold wins, not the deepest, because multiples of the period
        // dip as well and would read as a lower octave.
        if (d[lag] >= kThreshold) continue;
        while (lag + 1 < lagMax && d[lag + 1] < d[lag])
          ++lag;
        // A parabola through the minimum and its neighbours places it between samples.
        const double a = d[lag - 1], b = d[lag], c = d[lag + 1];
        // With a = 0.3, b = 0.1 and c = 0.2 the shift is 0.17, so lag 20 at 8820 Hz reads 437.4 Hz
        // instead of 441.
        const double shift = (a - 2.0 * b + c) != 0.0 ? 0.5 * (a - c) / (a - 2.0 * b + c) : 0.0;
        f.hz = r / (double(lag) + std::clamp(shift, -1.0, 1.0));
        break;
      }
    }
    frames.push_back(f);
  }
  return frames;
}

}  // namespace dl::test
