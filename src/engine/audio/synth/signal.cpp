#include "engine/audio/synth/signal.h"

#include <algorithm>
#include <cmath>

namespace dl::synth {

void normalize(Signal& x, float peak) {
  float m = 0.0f;
  for (float v : x)
    m = std::max(m, std::fabs(v));
  // An empty or silent buffer has no peak to scale by, so it is left alone rather than divided by
  // zero.
  if (m <= 0.0f) return;
  const float g = peak / m;
  for (float& v : x)
    v *= g;
}

void normalizeRms(Signal& x, float rms) {
  double sum = 0.0;
  for (float v : x)
    sum += double(v) * v;
  if (sum <= 0.0) return;
  const float g = float(rms / std::sqrt(sum / double(x.size())));
  for (float& v : x)
    v *= g;
}

double mean(const Signal& x) {
  double sum = 0.0;
  for (float v : x)
    sum += v;
  return x.empty() ? 0.0 : sum / double(x.size());
}

void centre(Signal& x, bool loop) {
  if (x.size() < 2) return;
  const double m = mean(x);
  if (loop) {
    for (float& v : x)
      v = float(v - m);
    return;
  }
  // The window w(i) = 1 - cos(2 pi i / (n - 1)) is 0 at both ends and sums to n - 1 over the
  // clip (the cosines of one whole period cancel, all but the last sample's 1). Its cosine is
  // stepped by a rotation, two multiplications a sample instead of a cosine.
  const double n = double(x.size());
  const double scale = m * n / (n - 1.0);
  const double step = kTau / (n - 1.0);
  const double cs = std::cos(step), sn = std::sin(step);
  double c = 1.0, s = 0.0;
  for (float& v : x) {
    v = float(v - scale * (1.0 - c));
    const double next = c * cs - s * sn;
    s = s * cs + c * sn;
    c = next;
  }
}

void softClip(Signal& x, float drive) {
  const float norm = 1.0f / std::tanh(drive);
  for (float& v : x)
    v = std::tanh(drive * v) * norm;
}

void fadeIn(Signal& x, int64_t samples) {
  samples = std::min<int64_t>(samples, int64_t(x.size()));
  for (int64_t i = 0; i < samples; ++i)
    x[size_t(i)] *= float(0.5 - 0.5 * std::cos(kTau * 0.5 * double(i) / double(samples)));
}

void fadeOut(Signal& x, int64_t samples) {
  samples = std::min<int64_t>(samples, int64_t(x.size()));
  const int64_t n = int64_t(x.size());
  for (int64_t i = 0; i < samples; ++i) {
    // Reaches exactly zero on the last sample.
    double t = double(i + 1) / double(samples);
    // With n = 10 and samples = 4, x[6] to x[9] are scaled by about 0.85, 0.5, 0.15 and 0.
    x[size_t(n - samples + i)] *= float(0.5 + 0.5 * std::cos(kTau * 0.5 * t));
  }
}

void mixInto(Signal& x, const Signal& y, int64_t offset, float gain, bool wrap) {
  const int64_t n = int64_t(x.size()), m = int64_t(y.size());
  if (n == 0) return;
  // In runs of consecutive samples (no index arithmetic per sample): with wrap, each run starts
  // where the previous one crossed the end of the loop.
  int64_t j = 0;
  // The remainder of a negative offset is negative, hence the added n: for n = 10, offset -3 gives
  // -3, then 7.
  int64_t i = wrap ? ((offset % n) + n) % n : offset;
  if (!wrap && i < 0) {
    j = -i;
    i = 0;
  }
  while (j < m && i < n) {
    const int64_t run = std::min(m - j, n - i);
    float* out = x.data() + i;
    const float* in = y.data() + j;
    for (int64_t k = 0; k < run; ++k)
      out[k] += gain * in[k];
    j += run;
    i = wrap ? 0 : n;
  }
}

void loopEcho(Signal& x, int64_t delay, float feedback, float mix) {
  if (delay <= 0) return;
  Signal line(size_t(delay), 0.0f);
  size_t pos = 0;
  processLoop(x, [&](size_t, float in) {
    // Read before the slot is overwritten: it still holds what was written `delay` samples ago.
    const float echo = line[pos];
    line[pos] = in + feedback * echo;
    if (++pos == line.size()) pos = 0;
    return in + mix * echo;
  });
}

}  // namespace dl::synth
