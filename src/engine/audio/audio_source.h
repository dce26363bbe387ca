#pragma once
// A sound channel on an object: one clip at a time, with volume, pitch, loop and mute.
//
// Main thread only. Field changes (volume, pitch, loop, mute) reach the mixer at the end of the
// frame; play() and stop() take effect then too. Reassigning `clip` stops the clip that was
// playing (play() starts the new one). One-shots play alongside and end on their own; stop()
// ends them as well. Disabling the source or its object stops everything it plays.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace dl {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed factor, limited to 0..3
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;  // plays whenever the source becomes enabled

  void play();
  void stop();
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  bool isPlaying() const;
  float time() const;  // s into the clip

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  AudioMixer& mixer();
  AudioMixer* mixer_ = nullptr;
  VoiceHandle voice_;
};

// Hears the sources; the world is silent while no listener is enabled.
class AudioListener : public Component {
 public:
  // The overall volume of everything heard, 0..1.
  static float volume(Engine& engine);
  static void setVolume(Engine& engine, float volume);

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace dl
