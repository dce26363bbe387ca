/*
 * Routes music, interface sounds and jingles to separate child audio sources and keeps the music
 * volume in step with what else is playing. Starting a countdown or jingle records the real time
 * at which it will end; frameStep compares those times with the clock and eases the duck factor
 * down or back up. Play level, player volume and duck factor are kept apart and multiplied in one
 * place, so changing one never loses the others.
 */
#include "game/audio/sound_manager_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_services.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/state/stored_keys.h"

namespace game {

void SoundManager_Script::awake() {
  if (!_instance) {
    _instance = this;
  } else if (_instance.get() != this) {
    // The first sound manager, with its clips, stays in charge.
    destroy(engine(), gameObject());
  }
  dontDestroyOnLoad(engine(), gameObject());
  // Clamped because the stored value scales the music directly.
  musicVolume_ =
      std::clamp(prefs().getFloat(keys::kSavedMusicVolume.str(), keys::kSavedMusicVolume.fallback),
                 0.0f, 1.0f);
}

double SoundManager_Script::now() const {
  return time().realtimeSinceStartup();
}

// Assumes the clip starts now and plays through once at normal speed: 88200 frames at 44100 Hz end
// 2 s from now. An empty or malformed clip gives 0, which leaves the music unducked.
double SoundManager_Script::endOf(const dl::AudioClipPtr& clip) const {
  if (!clip || clip->sampleRate <= 0 || clip->channels <= 0) return 0.0;
  return now() + double(clip->frames()) / clip->sampleRate;
}

void SoundManager_Script::frameStep() {
  // Real time, so the music comes back up in a paused or slowed ride too.
  const float target = now() < std::max(countdownEnds_, jingleEnds_) ? kDuck : 1.0f;
  const float dt = time().unscaledDeltaTime();
  // Exponential easing gives the same curve at any frame rate. From 1 towards 0.5, a step of 0.1 s
  // lands on 0.5 + 0.5 * 0.368, about 0.68.
  const float next = target + (duck_ - target) * std::exp(-dt / kDuckSeconds);
  if (next == duck_) return;
  // Snapping within 0.001 of the target lets the equality test above end the updates once settled.
  duck_ = std::fabs(next - target) < 1e-3f ? target : next;
  applyMusicVolume();
}

void SoundManager_Script::applyMusicVolume() {
  // For example, level 0.4, player volume 0.5 and duck 0.5 give 0.1.
  if (dl::AudioSource* music = musicChannel()) music->volume = musicLevel_ * musicVolume_ * duck_;
}

// Gives null past the last child, so callers check before use.
dl::AudioSource* SoundManager_Script::channel(int child) const {
  if (child >= transform().childCount()) return nullptr;
  return transform().child(child)->gameObject().getComponent<dl::AudioSource>();
}

void SoundManager_Script::playOn(dl::AudioSource* source, const dl::AudioClipPtr& clip) {
  if (!source) return;
  source->clip = clip;
  source->play();
}

void SoundManager_Script::playMusic_Sound(const dl::AudioClipPtr& temp, float volume) {
  playOn(musicChannel(), temp);
  musicLevel_ = std::clamp(volume, 0.0f, 1.0f);
  applyMusicVolume();
}

void SoundManager_Script::gp_Sound_Stop() {
  if (dl::AudioSource* music = musicChannel()) music->stop();
}

void SoundManager_Script::gp_Sound_Resume() {
  if (dl::AudioSource* music = musicChannel()) music->play();
}

void SoundManager_Script::otherGP_Sound(const dl::AudioClipPtr& temp, bool t1) {
  dl::AudioSource* music = musicChannel();
  playOn(music, temp);
  // The loop flag stays on the channel for later clips, as playMusic_Sound does not set it.
  if (music) music->loop = t1;
}

void SoundManager_Script::Crowd_Sound(const dl::AudioClipPtr& temp, float volume) {
  playMusic_Sound(temp, volume);
}

void SoundManager_Script::playEffect(const dl::AudioClipPtr& clip) {
  playOn(effectsChannel(), clip);
  // Whatever plays on the effects channel replaces the countdown.
  countdownEnds_ = clip && clip == countdown ? endOf(clip) : 0.0;
}

void SoundManager_Script::buttonClickSound() {
  playEffect(buttonClick);
}

void SoundManager_Script::CoinAddupSound() {
  playEffect(coins);
}

void SoundManager_Script::CountDownEffect() {
  playEffect(countdown);
}

void SoundManager_Script::TransionSound() {
  playEffect(transitionSound);
}

void SoundManager_Script::levelFail_Or_CompleteSound(const dl::AudioClipPtr& temp) {
  playOn(resultChannel(), temp);
  jingleEnds_ = endOf(temp);
}

void SoundManager_Script::Stop_levelFail_Or_CompleteSound() {
  if (dl::AudioSource* result = resultChannel()) result->stop();
  // Clearing the end time releases the duck at once instead of waiting out the stopped jingle.
  jingleEnds_ = 0.0;
}

void SoundManager_Script::set_AudioListinerVolume(float temp) {
  dl::AudioListener::setVolume(engine(), temp);
  if (volumeSilder) volumeSilder->setValue(temp);
}

void SoundManager_Script::set_AudioListinerMusic(float temp) {
  musicVolume_ = std::clamp(temp, 0.0f, 1.0f);
  applyMusicVolume();
  if (musicSilder) musicSilder->setValue(temp);
}

void SoundManager_Script::changeVolume() {
  if (!volumeSilder) return;
  float v = volumeSilder->value();
  dl::AudioListener::setVolume(engine(), v);
  prefs().setFloat(keys::kSavedVolume.str(), v);
}

void SoundManager_Script::changeMusic_Vol() {
  if (!musicSilder) return;
  float v = musicSilder->value();
  musicVolume_ = std::clamp(v, 0.0f, 1.0f);
  applyMusicVolume();
  prefs().setFloat(keys::kSavedMusicVolume.str(), v);
}

void SoundManager_Script::setListenerEnabled(bool enabled) {
  if (auto* listener = getComponent<dl::AudioListener>()) listener->setEnabled(enabled);
}

}  // namespace game
