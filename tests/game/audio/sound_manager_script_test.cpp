/*
 * Runs the game's own sound manager on constant test clips and checks which channel a call plays
 * on, and at what volume. The fixture builds the manager before a test body starts and gives
 * access to its music, effects and result channels. Music volume is the level the caller asks for
 * times the player's setting, lowered further while a countdown or jingle plays. That setting
 * lives in the engine's preferences, so some tests write it through sliders and hand it back as a
 * menu start would, and one stores it before the manager exists.
 */
#include "game/audio/sound_manager_script.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "game/scenes/managers.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

// A new object comes back from every call, so the tests can tell by pointer which clip a channel
// holds.
dl::AudioClipPtr clip(const std::string& name) {
  auto c = std::make_shared<dl::AudioClip>();
  c->name = name;
  c->pcm.assign(44100 * 4, 3277);  // 4 s at 0.1, long enough to still play during a test
  return c;
}

// The game's layout of a sound manager, with short test clips.
SoundManager_Script& buildSoundManager(dl::Engine& e) {
  GameSounds clips;
  clips.rideMusic = clip("ride");
  clips.menuMusic = clip("menu");
  clips.click = clip("click");
  clips.countdown = clip("countdown");
  clips.coin = clip("coins");
  clips.win = clip("complete");
  clips.crowd = clip("crowd");
  // The qualified name picks the game's function rather than this one-argument helper in the
  // unnamed namespace.
  return game::buildSoundManager(e, clips);
}

struct SoundManagerTest : dl::test::EngineFixture {
  SoundManager_Script* sm = nullptr;
  SoundManagerTest() {
    // The callback has run by the time build returns, so `sm` is set before any test body uses it.
    engine.build([this](dl::Engine& e) { sm = &buildSoundManager(e); });
  }
  dl::AudioSource& music() { return *sm->musicChannel(); }
  dl::AudioSource& effects() { return *sm->effectsChannel(); }
  dl::AudioSource& result() { return *sm->resultChannel(); }
  // Headless runs advance clips only when mixed: mix `seconds` of sound here.
  void mix(float seconds) {
    // The output is stereo, two floats per frame: one second needs 88200 floats, passed on as
    // 44100 frames.
    std::vector<float> out(2 * size_t(44100 * seconds));
    // A failed assert leaves this helper but not the test that called it.
    ASSERT_TRUE(engine.system<dl::AudioMixer>().renderOffline(out.data(), int(out.size() / 2)));
  }
};

TEST_F(SoundManagerTest, EachSoundGoesToItsChannel) {
  sm->playMusic_Sound(sm->gpSound, 0.03f);
  EXPECT_EQ(music().clip, sm->gpSound);
  EXPECT_FLOAT_EQ(music().volume, 0.03f);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FALSE(music().loop) << "playMusic_Sound leaves looping to the caller";

  sm->CountDownEffect();
  sm->levelFail_Or_CompleteSound(sm->levelComplete);
  sm->buttonClickSound();  // replaces the countdown, not the jingle
  EXPECT_EQ(effects().clip, sm->buttonClick);
  EXPECT_EQ(result().clip, sm->levelComplete);
  EXPECT_TRUE(result().isPlaying());

  sm->Stop_levelFail_Or_CompleteSound();
  EXPECT_FALSE(result().isPlaying());
  EXPECT_TRUE(music().isPlaying()) << "the music channel is untouched";
  EXPECT_EQ(sm->transform().child(1)->gameObject().getComponent<dl::AudioSource>()->clip, nullptr);

  // Shares the music channel with playMusic_Sound and so replaces the ride music, but takes the
  // loop flag as an argument.
  sm->otherGP_Sound(sm->crowd, true);
  EXPECT_EQ(music().clip, sm->crowd);
  EXPECT_TRUE(music().loop);
}

TEST_F(SoundManagerTest, ResumeRestartsTheMusicFromItsStart) {
  sm->playMusic_Sound(sm->gpSound, 1.0f);
  // Moves the music well away from its start; otherwise restarting and carrying on from the
  // stopping point would look the same.
  mix(1.0f);
  EXPECT_GT(music().time(), 0.5f);
  sm->gp_Sound_Stop();
  EXPECT_FALSE(music().isPlaying());
  sm->gp_Sound_Resume();
  EXPECT_TRUE(music().isPlaying());
  EXPECT_LT(music().time(), 0.1f);
}

TEST_F(SoundManagerTest, SlidersSaveTheVolumesAndMenuStartAppliesThem) {
  dl::Slider* overall = nullptr;
  dl::Slider* musicSlider = nullptr;
  engine.build([&](dl::Engine& e) {
    overall = &e.createObject("Volume").addComponent<dl::Slider>();
    musicSlider = &e.createObject("Music").addComponent<dl::Slider>();
  });
  // The callbacks drop the value they are given and the manager's methods take none, so the
  // manager needs its slider fields set before a slider moves.
  sm->volumeSilder = overall;
  sm->musicSilder = musicSlider;
  overall->onValueChanged = [this](float) { sm->changeVolume(); };
  musicSlider->onValueChanged = [this](float) { sm->changeMusic_Vol(); };

  overall->setValue(0.25f);
  musicSlider->setValue(0.5f);
  EXPECT_FLOAT_EQ(dl::AudioListener::volume(engine), 0.25f);
  // The fallback of 1.0 differs from the expected 0.25, so a value that was never saved fails the
  // check.
  EXPECT_FLOAT_EQ(engine.prefs().getFloat("savedVolume", 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(music().volume, 0.5f);
  EXPECT_FLOAT_EQ(engine.prefs().getFloat("savedMusicVolume", 1.0f), 0.5f);

  // Next menu start: the saved values go to the listener, the channel and the sliders.
  dl::AudioListener::setVolume(engine, 1.0f);
  music().volume = 1.0f;
  // The callbacks must go before the sliders are reset: with them in place, setting 1.0 would save
  // it over the 0.25 and 0.5 this part reads back.
  overall->onValueChanged = nullptr;
  musicSlider->onValueChanged = nullptr;
  overall->setValue(1.0f);
  musicSlider->setValue(1.0f);
  sm->set_AudioListinerVolume(engine.prefs().getFloat("savedVolume", 1.0f));
  sm->set_AudioListinerMusic(engine.prefs().getFloat("savedMusicVolume", 1.0f));
  EXPECT_FLOAT_EQ(dl::AudioListener::volume(engine), 0.25f);
  EXPECT_FLOAT_EQ(overall->value(), 0.25f);
  EXPECT_FLOAT_EQ(music().volume, 0.5f);
  EXPECT_FLOAT_EQ(musicSlider->value(), 0.5f);
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItselfAndTheMusicGoesOn) {
  sm->playMusic_Sound(sm->mmSound, 1.0f);
  mix(0.5f);
  // Loading this scene builds a second manager while the first is playing. The frames stepped
  // afterwards give the newcomer time to remove itself before objects are counted.
  engine.registerScene(1, [](dl::Engine& e) { buildSoundManager(e); });
  engine.loadScene(1);
  stepFrames(3);
  EXPECT_EQ(SoundManager_Script::_instance.get(), sm);
  EXPECT_EQ(engine.findObjectsOfType<SoundManager_Script>().size(), 1u);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(music().clip, sm->mmSound);
  // Half a second was mixed before the load, so a restarted voice would be near 0 instead.
  EXPECT_GE(music().time(), 0.45f) << "the same voice plays on";
}

TEST_F(SoundManagerTest, MusicPlaysAtItsLevelTimesThePlayersMusicVolume) {
  struct Case {
    // `setting` is the player's music volume, `level` what the caller asks for and `heard` their
    // product: 0.5 x 0.03 = 0.015.
    float setting, level, heard;
  };
  // The menu's music at full level, the ride's at 0.03, the crowd's at 0.1.
  const Case cases[] = {{1.0f, 1.0f, 1.0f},    {0.5f, 1.0f, 0.5f},  {1.0f, 0.03f, 0.03f},
                        {0.5f, 0.03f, 0.015f}, {0.0f, 0.03f, 0.0f}, {0.0f, 1.0f, 0.0f},
                        {0.25f, 0.1f, 0.025f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "setting " << c.setting << " level " << c.level);
    sm->set_AudioListinerMusic(c.setting);
    sm->playMusic_Sound(sm->gpSound, c.level);
    EXPECT_FLOAT_EQ(music().volume, c.heard);
    // The cases with setting 0 are the strict ones. The channel's volume is then 0, and 0.03 can
    // come back only if the manager keeps the level apart from the volume.
    sm->set_AudioListinerMusic(1.0f);  // the setting changed while it plays: the level stays
    EXPECT_FLOAT_EQ(music().volume, c.level);
    sm->set_AudioListinerMusic(c.setting);
    sm->Crowd_Sound(sm->crowd, c.level);
    EXPECT_FLOAT_EQ(music().volume, c.heard);
  }
}

TEST_F(SoundManagerTest, TheMusicDucksUnderTheCountdownAndTheJinglesAndComesBack) {
  sm->playMusic_Sound(sm->gpSound, 0.03f);
  sm->CountDownEffect();  // the test clips last 4 s
  stepRealSeconds(0.5);
  // The tolerance is 1% of the undivided 0.03 level, since the volume is still approaching its
  // ducked value rather than set to it.
  EXPECT_NEAR(music().volume, 0.03f * SoundManager_Script::kDuck, 3e-4f);
  // Brings the total to 5 s: the 4 s countdown ends and a second is left for the volume to rise.
  stepRealSeconds(4.5);
  EXPECT_FLOAT_EQ(music().volume, 0.03f) << "back up once the countdown is over";

  sm->CountDownEffect();
  stepRealSeconds(0.5);
  sm->buttonClickSound();  // replaces the countdown
  // The click clip also lasts 4 s and is still playing after this second. Full volume here shows
  // that a busy effects channel alone does not duck the music.
  stepRealSeconds(1.0);
  EXPECT_FLOAT_EQ(music().volume, 0.03f);

  sm->levelFail_Or_CompleteSound(sm->levelComplete);
  stepRealSeconds(0.5);
  EXPECT_NEAR(music().volume, 0.03f * SoundManager_Script::kDuck, 3e-4f);
  sm->Stop_levelFail_Or_CompleteSound();
  stepRealSeconds(1.0);
  EXPECT_FLOAT_EQ(music().volume, 0.03f);
}

// Starts without a manager, because SoundManagerTest builds one in its constructor, before a test
// could store the setting.
struct SavedMusicVolume : dl::test::EngineFixture {};

TEST_F(SavedMusicVolume, TheRideHearsTheSavedSettingWithoutTheMenu) {
  engine.prefs().setFloat("savedMusicVolume", 0.0f);
  SoundManager_Script* sm = nullptr;
  engine.build([&](dl::Engine& e) { sm = &buildSoundManager(e); });
  // Nothing here calls set_AudioListinerMusic, so the manager has to pick up the stored 0 itself.
  sm->playMusic_Sound(sm->gpSound, 0.03f);
  EXPECT_EQ(sm->musicChannel()->volume, 0.0f) << "music off in the settings: none in the ride";
}

}  // namespace
}  // namespace game
