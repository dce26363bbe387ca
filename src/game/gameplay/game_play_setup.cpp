// Ride set-up and start: level root, looks, lighting, rendering preset, loading cover, cut scene,
// bike placement and the countdown.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/analytics/custom_analytics.h"
#include "game/audio/sound_manager_script.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace game {
namespace {

constexpr float kRideMusicVolume = 0.03f;
constexpr int kLowMemoryMB = 3000;  // below this: the cheap rendering preset
constexpr float kLoadingCoverSeconds = 2.0f;
constexpr float kPlacementDelaySeconds = 1.0f;  // without a cut scene
constexpr float kListenerHandOverSeconds = 1.0f;

// Picks entry `index` of a texture list; an index with no entry falls back to entry 0 (a
// stored index from an older install or a bad scene must not read out of range).
dl::TexturePtr lookTexture(const std::vector<dl::TexturePtr>& list, int index, const char* what) {
  if (list.empty()) {
    dl::logWarning(std::string("no ") + what + " textures: the look is left unchanged");
    return nullptr;
  }
  if (index < 0 || index >= static_cast<int>(list.size())) {
    dl::logWarning(std::string(what) + " index " + std::to_string(index) +
                   " has no texture: using entry 0");
    return list[0];
  }
  return list[static_cast<size_t>(index)];
}

}  // namespace

void GamePlayScript_Handler::awake() {
  gph = this;

  if (auto& sound = SoundManager_Script::_instance) {
    sound->playMusic_Sound(sound->gpSound, kRideMusicVolume);
    sound->setListenerEnabled(false);
    if (dl::AudioSource* music = sound->musicChannel()) music->loop = true;
  }

  selectedLevel_Prefs = prefs().getInt(keys::kSelectedLevel.str(), keys::kSelectedLevel.fallback);
  analyticsForMode("User_RacingMod_LevelStarted_", "User_DiruZare_LevelStarted_");
  applyLooks();

  dl::log("Hide Banner and Log Screen Event Call Sent");
  dl::log(std::to_string(selectedLevel_Prefs));

  setTimeScale(1.0f);
  activateLevelRoot();
  if (mainCamera) mainCamera->setActive(true);
  startRoutine(loadingCover());
  LightingModified();
  applyRenderingPreset();
  GameConstant::respawnCount = 1;
}

void GamePlayScript_Handler::onEnable() {
  DezovAvuZaziruz::HideLargeBanner();
  DezovAvuZaziruz::ShowBannerAd(AdSize::SmartBanner, AdPosition::Top);
}

void GamePlayScript_Handler::start() {
  // The look was chosen in awake from the value before this refresh (a fresh run shows bike 0).
  GameConstant::vehicleNo = prefs().getInt(keys::kSelectedCar.str(), keys::kSelectedCar.fallback);
  openBoostOffer();
  // One dialog at a time: the "ready" dialog waits behind the boost offer until it is answered.
  if (boostOfferOpen_ && objective_dailoug && objective_dailoug->activeSelf()) {
    objective_dailoug->setActive(false);
    objectiveAfterBoostOffer_ = true;
  }

  if (currentArchitecture && currentArchitecture->containsCutScene)
    startRoutine(currentArchitecture->cutSceneInitilized());
  else
    invoke(kPlacementDelaySeconds, [this] { VehicleIntialize(); });

  startRoutine(audioListenerSchedule());

  // The pro clock shows its limit from the start, through the cut scene and the countdown.
  if (GameConstant::selectedMode == 2 && TimeText) TimeText->text = ToMinuteSeconds(totalTime);
}

void GamePlayScript_Handler::analyticsForMode(const char* racing, const char* diruZare) const {
  const char* prefix = GameConstant::selectedMode == 0   ? racing
                       : GameConstant::selectedMode == 1 ? diruZare
                                                         : nullptr;
  if (prefix) CustomAnalytics::logDesignEvent(prefix + std::to_string(selectedLevel_Prefs));
}

void GamePlayScript_Handler::applyLooks() {
  if (bikeMaterial)
    if (auto tex = lookTexture(bikeTextures, GameConstant::vehicleNo, "bike"))
      bikeMaterial->mainTexture = tex;
  if (riderMaterial)
    if (auto tex = lookTexture(riderTextures, GameConstant::GorilaNo, "rider"))
      riderMaterial->mainTexture = tex;
}

void GamePlayScript_Handler::activateLevelRoot() {
  const std::vector<ObjectRef>* roots = GameConstant::selectedMode == 0   ? &raceMode
                                        : GameConstant::selectedMode == 1 ? &diruZareMode
                                                                          : nullptr;
  // Pro mode, or a level number past the list: the scene's own record is the level.
  if (!roots || selectedLevel_Prefs < 0 || selectedLevel_Prefs >= static_cast<int>(roots->size()))
    return;
  const ObjectRef& root = (*roots)[static_cast<size_t>(selectedLevel_Prefs)];
  if (!root) return;
  root->setActive(true);
  currentArchitecture = root->getComponent<LevelArchitechture>();
}

dl::Routine GamePlayScript_Handler::loadingCover() {
  if (loadingScreenObject) loadingScreenObject->setActive(true);
  co_await dl::WaitGame{kLoadingCoverSeconds};
  if (loadingScreenObject) loadingScreenObject->setActive(false);
}

void GamePlayScript_Handler::LightingModified() {
  if (!currentArchitecture) return;
  applyLevelLight(engine(), *currentArchitecture);
  if (currentArchitecture->isRain && mainCamera && mainCamera->transform().childCount() > 0)
    mainCamera->transform().child(0)->gameObject().setActive(true);
}

void GamePlayScript_Handler::applyRenderingPreset() {
  bool low = device().systemMemoryMB() < kLowMemoryMB;
  // Without forcing the costly settings (anti-aliasing) to be re-applied at once.
  system<dl::RenderSettings>().setQualityLevel(low ? 0 : 2, false);
  if (mainCamera)
    if (auto* camera = mainCamera->getComponent<dl::Camera>())
      camera->farClipPlane = low ? 400.0f : 600.0f;
  dl::log(low ? "Debug : system size less than 3000" : "Debug : system size more than 3000");
}

dl::Routine GamePlayScript_Handler::audioListenerSchedule() {
  auto listener = [this]() -> dl::AudioListener* {
    return mainCamera ? mainCamera->getComponent<dl::AudioListener>() : nullptr;
  };
  if (auto* l = listener()) l->setEnabled(false);
  co_await dl::WaitGame{kListenerHandOverSeconds};
  if (auto* l = listener()) l->setEnabled(true);
}

void GamePlayScript_Handler::SkipButtonClicked() {
  isCutSceneSkipped = true;
  VehicleIntialize();
  if (currentArchitecture && currentArchitecture->cutscene)
    currentArchitecture->cutscene->setActive(false);
  if (skipbutton) skipbutton->setActive(false);
}

void GamePlayScript_Handler::VehicleIntialize() {
  if (skipbutton) skipbutton->setActive(false);
  // The delayed call, the cut scene's end and the skip button may all arrive: the first places.
  if (spawnonce) return;
  countDownUnlessBoostOfferOpen();
  dl::GameObject* bike = Bikes.empty() ? nullptr : Bikes[0].get();
  if (bike) {
    if (currentArchitecture && currentArchitecture->spawnPoint)
      bike->transform().setPosition(currentArchitecture->spawnPoint->transform().position());
    bike->setActive(true);
  }
  spawnonce = true;
}

void GamePlayScript_Handler::setBikeKinematic(bool kinematic) {
  if (Bikes.empty() || !Bikes[0]) return;
  if (auto* body = Bikes[0]->getComponent<dl::RigidBody>()) body->setKinematic(kinematic);
}

void GamePlayScript_Handler::setListenerOfSoundManager(bool enabled) {
  if (auto& sound = SoundManager_Script::_instance) sound->setListenerEnabled(enabled);
}

void GamePlayScript_Handler::setTimeScale(float scale) {
  time().setTimeScale(scale);
}

void GamePlayScript_Handler::ReadyOneTwoThreeGo() {
  startRoutine(countdown());
}

// Real-time waits: the countdown runs the same whatever the global time scale (6.3 s).
dl::Routine GamePlayScript_Handler::countdown() {
  setBikeKinematic(true);
  // A slow answer to the "ready" dialog must not let the countdown run unseen behind it.
  while (objective_dailoug && objective_dailoug->activeInHierarchy())
    co_await dl::NextFrame{};
  if (starCamera) starCamera->setActive(true);
  co_await dl::WaitReal{1.5f};

  if (auto& sound = SoundManager_Script::_instance) sound->CountDownEffect();
  auto show = [this](size_t i, bool on) {
    if (i < countstart.size() && countstart[i]) countstart[i]->setActive(on);
  };
  show(0, true);
  co_await dl::WaitReal{1.2f};
  for (size_t i = 1; i < 4; ++i) {
    show(i, true);
    show(i - 1, false);
    co_await dl::WaitReal{1.2f};
  }
  // Picture 3 is left showing.
  if (starCamera) starCamera->setActive(false);
  setBikeKinematic(false);
  if (controls) controls->setActive(true);
  countdownOver_ = true;
  if (GameConstant::selectedMode == 2) IsGameStarted = true;
}

void GamePlayScript_Handler::hide_all_game_play_buttons() {
  for (ObjectRef* b : {&gp_1, &gp_2, &gp_3})
    if (*b) (*b)->setActive(false);
}

void GamePlayScript_Handler::show_all_game_play_buttons() {
  for (ObjectRef* b : {&gp_1, &gp_2, &gp_3})
    if (*b) (*b)->setActive(true);
}

void GamePlayScript_Handler::disable_game_play_buttons_on_start(float disable_time) {
  startRoutine(showButtonsAfter(disable_time));
}

dl::Routine GamePlayScript_Handler::showButtonsAfter(float seconds) {
  co_await dl::WaitGame{seconds};
  show_all_game_play_buttons();
}

}  // namespace game
