#pragma once
// The game's one player of music and interface sounds. It lives for the whole run (a copy that
// a reloaded scene brings destroys itself) and plays through child objects of its own:
//   child 0  music channel   (its volume: the level the music is played at, times the player's
//                             music volume, ducked while the countdown or a jingle plays)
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

  static constexpr float kDuck = 0.5f;         // -6 dB: the music under the countdown and jingles
  static constexpr float kDuckSeconds = 0.1f;  // to go down or come back up, by 1/e

  static constexpr int kMusicChild = 0;
  static constexpr int kEffectsChild = 2;
  static constexpr int kResultChild = 3;

  // Plays `temp` at the level `volume` (1 in the menu, lower under the ride), scaled by the
  // player's music volume: at music volume 0 nothing is heard.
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
  // The player's music volume (0..1): it scales whatever music plays, at its own level.
  void set_AudioListinerMusic(float temp);
  float musicVolume() const { return musicVolume_; }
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
  void frameStep() override;

 private:
  dl::AudioSource* channel(int child) const;
  static void playOn(dl::AudioSource* source, const dl::AudioClipPtr& clip);
  void playEffect(const dl::AudioClipPtr& clip);
  void applyMusicVolume();
  double now() const;  // real time: the ducking follows the clips as they play out
  double endOf(const dl::AudioClipPtr& clip) const;

  float musicLevel_ = 1.0f;   // asked for by the last playMusic_Sound
  float musicVolume_ = 1.0f;  // the player's, read from the store at start
  float duck_ = 1.0f;
  double countdownEnds_ = 0.0;  // real time the countdown on the effects channel is over
  double jingleEnds_ = 0.0;     // likewise the jingle on the result channel
};

}  // namespace game
