#pragma once
// The game's one player of music and interface sounds. It lives for the whole run (a copy that
// a reloaded scene brings destroys itself) and plays through child objects of its own:
//   child 0  music channel   (its volume is the music volume)
//   child 1  not used
//   child 2  effects channel (clicks, coin ticks, countdown, transition)
//   child 3  result channel  (level-complete and level-fail jingles)
// A channel plays one clip at a time; a new sound on it replaces the old one. The overall volume
// is the global listener volume; both volumes are saved by the menu's sliders.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace game {

class SoundManager_Script : public dl::Component {
 public:
  static inline dl::Ref<SoundManager_Script> _instance;

  dl::Ref<dl::Slider> volumeSilder;  // handed over by the menu at each menu start
  dl::Ref<dl::Slider> musicSilder;
  dl::AudioClipPtr mmSound;  // menu music
  dl::AudioClipPtr gpSound;  // ride music
  dl::AudioClipPtr buttonClick;
  dl::AudioClipPtr levelFail;
  dl::AudioClipPtr levelComplete;
  dl::AudioClipPtr transitionSound;
  dl::AudioClipPtr crowd;
  dl::AudioClipPtr countdown;
  dl::AudioClipPtr coins;

  static constexpr int kMusicChild = 0;
  static constexpr int kEffectsChild = 2;
  static constexpr int kResultChild = 3;

  void playMusic_Sound(const dl::AudioClipPtr& temp, float volume);
  void gp_Sound_Stop();
  void gp_Sound_Resume();  // plays the current music clip again from its start
  void otherGP_Sound(const dl::AudioClipPtr& temp, bool t1);
  void Crowd_Sound(const dl::AudioClipPtr& temp, float volume);
  void buttonClickSound();
  void CoinAddupSound();
  void CountDownEffect();
  void TransionSound();
  void levelFail_Or_CompleteSound(const dl::AudioClipPtr& temp);
  void Stop_levelFail_Or_CompleteSound();
  void set_AudioListinerVolume(float temp);
  void set_AudioListinerMusic(float temp);
  // Value-changed handlers of the two sliders: the only writers of the saved volumes.
  void changeVolume();
  void changeMusic_Vol();

  dl::AudioSource* musicChannel() const { return channel(kMusicChild); }
  dl::AudioSource* effectsChannel() const { return channel(kEffectsChild); }
  dl::AudioSource* resultChannel() const { return channel(kResultChild); }
  // The listener that hears the menu; the ride switches it off while its camera listens.
  void setListenerEnabled(bool enabled);

 protected:
  void awake() override;

 private:
  dl::AudioSource* channel(int child) const;
  static void playOn(dl::AudioSource* source, const dl::AudioClipPtr& clip);
};

}  // namespace game
