#pragma once
// A sound channel on an object: one clip at a time, with volume, pitch, loop and mute.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace dl {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed factor
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  void play();
  void stop();
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  bool isPlaying() const;
  float time() const;  // s into the clip

 protected:
  void awake() override;
  void onDisable() override;
};

// Hears the sources; the world is silent while no listener is enabled.
class AudioListener : public Component {
 public:
  // The overall volume of everything heard, 0..1.
  static float volume(Engine& engine);
  static void setVolume(Engine& engine, float volume);
};

}  // namespace dl
