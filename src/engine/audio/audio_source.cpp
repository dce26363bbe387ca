/*
 * Passes a component's play, stop and query calls on to the mixer, which holds the voices; a
 * source keeps just the handle of its main voice. The mixer is looked up once and cached, and the
 * const queries take a missing one as nothing playing. Enabling and disabling listeners moves the
 * mixer's listener count.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace dl {

AudioMixer& AudioSource::mixer() {
  if (!mixer_) mixer_ = &system<AudioMixer>();
  return *mixer_;
}

void AudioSource::awake() {
  mixer();
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    log("audio: cannot play a disabled sound source on " + name());
    return;
  }
  AudioMixer& m = mixer();
  // Stopping by handle ends the main voice alone, so earlier one-shots play on.
  m.stopVoice(voice_);
  voice_ = m.startVoice(*this, clip, false, 1.0f);
}

void AudioSource::stop() {
  if (!mixer_) return;
  mixer_->stopVoicesOf(*this);
  voice_ = {};
}

void AudioSource::playOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  // The handle is dropped: isPlaying() and stop() find one-shots by their owner.
  mixer().startVoice(*this, oneShot, true, volumeScale);
}

bool AudioSource::isPlaying() const {
  if (!mixer_) return false;
  return mixer_->isVoicePlaying(voice_) || mixer_->anyOneShotPlaying(*this);
}

float AudioSource::time() const {
  return mixer_ ? mixer_->voiceTime(voice_) : 0.0f;
}

float AudioListener::volume(Engine& engine) {
  return systemOf<AudioMixer>(engine).listenerVolume();
}

void AudioListener::setVolume(Engine& engine, float volume) {
  systemOf<AudioMixer>(engine).setListenerVolume(volume);
}

void AudioListener::onEnable() {
  system<AudioMixer>().listenerEnabled(true);
}

void AudioListener::onDisable() {
  system<AudioMixer>().listenerEnabled(false);
}

}  // namespace dl
