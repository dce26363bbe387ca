#pragma once
// WATCH REPLAY: the ride just finished, played back from its recording from the completion
// screen. The player watches it with the follow camera or turns a free camera round the bike
// (mouse drag, Q/E and R/F, Z/X to come closer or go further, a controller's right stick), at
// half, normal or double speed, pauses it (the picture and the camera stay live), and goes BACK
// (Escape, a controller's B) to the completion screen: the rest of the recording is played
// unseen and the screen is the one the ride ended on.
//
// A watched replay changes nothing the player owns: while it plays, the game runs on a
// throwaway in-memory copy of the store (the ride reads the settings it was ridden with; the
// coins, unlocks and best times it writes go nowhere), analytics sends nothing and no recording
// is kept. No full-screen ad opens from the start of the watch until the completion screen it
// goes back to is left (the replayed ride's pauses and end ask for interstitials as the ride
// did; the ride's own came already). The window losing the keyboard pauses the watching, never
// the replayed ride (its own pauses are on its tape). A replay that does not end in the state
// its ride ended in says so and offers the main menu; the store is the player's again from then
// on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/services/analytics_sink.h"
#include "game/gameplay/best_times.h"
#include "game/gameplay/ride_recording.h"

namespace game {

class ReplayOrbit;

class ReplayWatch : public dl::EngineSystem {
 public:
  enum class Speed : uint8_t { Half, Normal, Double };
  enum class State : uint8_t { Off, Playing, Skipping, Failed };
  // Steps of the ride run unseen per frame while skipping to the end (about a second for a
  // 60 s ride).
  static constexpr int kSkipSteps = 120;

  explicit ReplayWatch(dl::Engine& engine);
  ~ReplayWatch() override;
  ReplayWatch(const ReplayWatch&) = delete;

  // A finished ride's recording is at hand (the completion screen's button shows).
  bool canWatch() const;
  // From the completion screen: plays the ride just finished back.
  void watch();
  // Plays `tape` back the same way (a finished ride's recording of this level file and build).
  void watch(std::shared_ptr<const RideTape> tape);
  State state() const { return state_; }
  bool watching() const { return state_ != State::Off; }

  // The ride scene, as it is built for the watched playback: the free camera and the controls.
  void buildControls(dl::Engine& e, dl::GameObject& bike);

  void setSpeed(Speed speed);
  Speed speed() const { return speed_; }
  void togglePause();
  bool paused() const { return paused_; }
  void toggleOrbit();
  bool orbiting() const { return orbiting_; }
  // BACK: the rest of the recording unseen, then the completion screen.
  void back();
  // After a failed replay: the player's store back, and the main menu.
  void toMainMenu();
  // Why the replay failed ("" while it has not).
  const std::string& trouble() const { return trouble_; }

  // The live keys of the watch (pause, speed) and the window's keyboard, read once per frame,
  // held ones included.
  void readKeys();

  void sceneUnloading() override;

 private:
  int steps();
  void held(float realDt);
  void ended(const PlaybackResult& result);
  void giveBack();  // the player's store and analytics, and the frame plan
  void showState();
  void removeControls();

  dl::Engine& engine_;
  State state_ = State::Off;
  Speed speed_ = Speed::Normal;
  bool paused_ = false, orbiting_ = true;
  bool away_ = false;     // the window had lost the keyboard at the last look
  bool adsHeld_ = false;  // full-screen ads are held by this watch
  uint32_t tick_ = 0;
  std::unique_ptr<dl::Prefs> playerStore_;  // set aside while the replay runs
  std::shared_ptr<dl::AnalyticsSink> analytics_;
  std::string trouble_;
  // What the completion screen showed: the replay's own ran against the copy.
  struct Shown {
    FinishRecord record;
    std::string time, best;
    bool newBest = false;
  };
  std::optional<Shown> shown_;
  dl::Ref<dl::GameObject> controls_, camera_;
  dl::Ref<ReplayOrbit> orbit_;
};

}  // namespace game
