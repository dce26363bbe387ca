/*
 * Plays each sound by looking up the audio source on a fixed child object, giving it a clip and
 * starting it. A missing child or source turns the call into a no-op. Volume and loop settings
 * stay on a source between clips, so one call affects the next. The setters apply a volume and
 * mirror it to the slider, while the change handlers read the slider, apply its value and store
 * it.
 */
#include "game/audio/sound_manager_script.h"

#include "engine/core/engine.h"
#include "game/state/stored_keys.h"

namespace game {

void SoundManager_Script::awake() {
  if (!_instance) {
    _instance = this;
  } else if (_instance.get() != this) {
    // The first sound manager, with its clips, stays in charge.
    engine().destroy(gameObject());
  }
  engine().dontDestroyOnLoad(gameObject());
}

dl::AudioSource* SoundManager_Script::channel(int child) const {
  // With two children, a request for child 2 ends here with null, which the callers check.
  if (child >= transform().childCount()) return nullptr;
  return transform().child(child)->gameObject().getComponent<dl::AudioSource>();
}

void SoundManager_Script::playOn(dl::AudioSource* source, const dl::AudioClipPtr& clip) {
  if (!source) return;
  source->clip = clip;
  source->play();
}

void SoundManager_Script::playMusic_Sound(const dl::AudioClipPtr& temp, float volume) {
  dl::AudioSource* music = musicChannel();
  playOn(music, temp);
  // Stays in force for later clips too; otherGP_Sound sets no volume and plays at whatever is left
  // here.
  if (music) music->volume = volume;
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
  // The loop flag also outlasts this clip: playMusic_Sound does not reset it.
  if (music) music->loop = t1;
}

void SoundManager_Script::Crowd_Sound(const dl::AudioClipPtr& temp, float volume) {
  // Shares the music channel, so the crowd replaces the music clip, and gp_Sound_Resume would then
  // replay the crowd.
  playMusic_Sound(temp, volume);
}

void SoundManager_Script::buttonClickSound() {
  playOn(effectsChannel(), buttonClick);
}

void SoundManager_Script::CoinAddupSound() {
  playOn(effectsChannel(), coins);
}

void SoundManager_Script::CountDownEffect() {
  playOn(effectsChannel(), countdown);
}

void SoundManager_Script::TransionSound() {
  playOn(effectsChannel(), transitionSound);
}

void SoundManager_Script::levelFail_Or_CompleteSound(const dl::AudioClipPtr& temp) {
  playOn(resultChannel(), temp);
}

void SoundManager_Script::Stop_levelFail_Or_CompleteSound() {
  if (dl::AudioSource* result = resultChannel()) result->stop();
}

void SoundManager_Script::set_AudioListinerVolume(float temp) {
  dl::AudioListener::setVolume(engine(), temp);
  if (volumeSilder) volumeSilder->setValue(temp);
}

void SoundManager_Script::set_AudioListinerMusic(float temp) {
  if (dl::AudioSource* music = musicChannel()) music->volume = temp;
  if (musicSilder) musicSilder->setValue(temp);
}

void SoundManager_Script::changeVolume() {
  // Without a slider there is no value to read, so the stored volume is left alone.
  if (!volumeSilder) return;
  float v = volumeSilder->value();
  dl::AudioListener::setVolume(engine(), v);
  engine().prefs().setFloat(keys::kSavedVolume.str(), v);
}

void SoundManager_Script::changeMusic_Vol() {
  if (!musicSilder) return;
  float v = musicSilder->value();
  if (dl::AudioSource* music = musicChannel()) music->volume = v;
  // Stored even when the music channel is missing.
  engine().prefs().setFloat(keys::kSavedMusicVolume.str(), v);
}

void SoundManager_Script::setListenerEnabled(bool enabled) {
  if (auto* listener = getComponent<dl::AudioListener>()) listener->setEnabled(enabled);
}

}  // namespace game
