#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace dl {

AudioClip AudioClip::fromFloats(std::string name, int sampleRate, int channels,
                                std::span<const float> samples) {
  AudioClip c;
  c.name = std::move(name);
  c.sampleRate = sampleRate;
  c.channels = channels;
  float peak = 0.0f;
  for (float s : samples)
    peak = std::max(peak, std::fabs(s));
  // peak = m × 2^e with m in [0.5, 1): under a scale of 2^(e−15) the peak lands in
  // [16384, 32768), so every sample uses 15 to 16 bits of the 16; a peak that would round past
  // 32767 takes the next scale up, so no sample is ever clipped.
  int exponent = -15;
  if (peak > 0.0f && std::isfinite(peak)) {
    std::frexp(peak, &exponent);
    exponent -= 15;
    if (std::nearbyint(std::ldexp(peak, -exponent)) > 32767.0f) ++exponent;
  }
  c.scale = std::ldexp(1.0f, exponent);
  const float toPcm = std::ldexp(1.0f, -exponent);
  c.pcm.resize(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float v = std::nearbyint(samples[i] * toPcm);
    c.pcm[i] = std::isfinite(v) ? int16_t(std::clamp(v, -32768.0f, 32767.0f)) : int16_t(0);
  }
  return c;
}

std::vector<float> AudioClip::toFloats() const {
  std::vector<float> out(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i)
    out[i] = sample(i);
  return out;
}

}  // namespace dl
