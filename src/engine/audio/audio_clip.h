#pragma once
// A sound in memory: mono or stereo 32-bit float PCM.
#include <memory>
#include <string>
#include <vector>

namespace dl {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved, -1..1
  float length() const {
    return samples.empty() ? 0.0f : float(samples.size()) / float(channels * sampleRate);
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace dl
