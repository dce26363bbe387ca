#pragma once
// Small clips with known samples, and a scene with a listener and one source.
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mix_bridge.h"
#include "engine/audio/voice.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace dl::test {

// Clips hold 16-bit samples: a clip under full scale plays back within one step of what it was
// made from.
inline constexpr float kPcmStep = 1.0f / 32768.0f;

inline std::shared_ptr<AudioClip> makeClip(const std::vector<float>& samples, int channels = 1,
                                           int sampleRate = 44100) {
  return std::make_shared<AudioClip>(AudioClip::fromFloats("test", sampleRate, channels, samples));
}

inline std::shared_ptr<AudioClip> constantClip(float value, int frames) {
  return makeClip(std::vector<float>(size_t(frames), value));
}

class AudioFixture : public EngineFixture {
 protected:
  AudioFixture() {
    listener = &createObject("Listener").addComponent<AudioListener>();
    source = &createObject("Speaker").addComponent<AudioSource>();
  }
  AudioMixer& mixer() { return system<AudioMixer>(); }
  // Mixes `frames` stereo frames offline and returns them.
  std::vector<float> mix(int frames) {
    std::vector<float> out(size_t(frames) * 2, -99.0f);
    EXPECT_TRUE(mixer().renderOffline(out.data(), frames));
    return out;
  }
  static std::vector<float> left(const std::vector<float>& stereo) {
    std::vector<float> l;
    for (size_t i = 0; i < stereo.size(); i += 2)
      l.push_back(stereo[i]);
    return l;
  }

  AudioListener* listener = nullptr;
  AudioSource* source = nullptr;
};

}  // namespace dl::test
