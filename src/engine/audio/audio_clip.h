#pragma once
// A sound in memory: mono or stereo 16-bit PCM with one scale per clip, so a clip mastered above
// full scale for a quiet channel keeps its level. The scale is a power of two picked from the
// clip's own peak, which leaves the rounding noise 90–96 dB under that peak (well below hearing
// at any volume the game plays a clip at) for half the memory of 32-bit floats.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dl {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> pcm;       // interleaved; a sample's value is pcm[i] × scale
  float scale = 1.0f / 32768.0f;  // a power of two

  // Rounds `samples` (interleaved) to 16 bits under the smallest power-of-two scale that holds
  // their peak. Values that are a multiple of that scale (0.25, 0.5, 0 …) come back exactly.
  static AudioClip fromFloats(std::string name, int sampleRate, int channels,
                              std::span<const float> samples);

  size_t sampleCount() const { return pcm.size(); }
  size_t frames() const { return channels > 0 ? pcm.size() / size_t(channels) : 0; }
  float sample(size_t i) const { return float(pcm[i]) * scale; }
  std::vector<float> toFloats() const;
  float length() const {
    return pcm.empty() ? 0.0f : float(pcm.size()) / float(channels * sampleRate);
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace dl
