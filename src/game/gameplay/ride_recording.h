#pragma once
// Recording a ride and playing one back. The ride scene starts the recorder when it is built;
// it keeps every frame's time, keys and axes, and the ride's events: the clicks and presses of
// its controls (whatever caused them) and the rewards of its videos, each with the part of the
// frame it came in. Played back, the same frame times, keys, axes and events in the same
// places give the same ride; no rider, dialog answerer or video service takes part.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/input.h"
#include "game/gameplay/ghost_track.h"
#include "game/gameplay/ride_tape.h"

namespace game {

// The keys of a ride's frame, in the tape's bit order.
dl::Key tapeKey(int bit);
TapeFrame toTapeFrame(const dl::KeyFrame& keys, float frameTime);
dl::KeyFrame toKeyFrame(const TapeFrame& frame);

// The state a ride is in: the bike's pose and motion, the clocks, the balance and how many
// frames the ride has run. Equal for a ride and its playback.
uint64_t rideTapeHash(dl::Engine& engine, uint32_t rideFrames);

// The program's build, as a recording names it.
std::string programBuild();

class RideRecorder : public dl::EngineSystem {
 public:
  explicit RideRecorder(dl::Engine& engine);
  ~RideRecorder() override;

  // The ride scene, as it is built (in the frame that loads it): starts a recording of the
  // ride, this frame first. `finished` gets the tape once the ride ends or its scene goes,
  // with the bike's track for a ghost. The tape is shared with lastTape(), never copied: the
  // ride's end costs the game thread no copy of a long ride's frames.
  using Finished = std::function<void(std::shared_ptr<const RideTape>, GhostTrack)>;
  void begin(const TapeHeader& who, Finished finished);
  bool recording() const { return recording_; }
  const RideTape& tape() const { return tape_; }
  // The tape of the ride that ended last (for the completion screen's replay and tests).
  const std::shared_ptr<const RideTape>& lastTape() const { return last_; }

  // The ride's first component calls this as the frame's steps begin: events from then on
  // are of the frame step.
  void markFrameStep();

  void frameStart() override;
  void render() override;  // the end of the frame
  void sceneUnloading() override;

 private:
  void note(TapeEventKind kind, std::string path);
  void sampleTrack();
  void finish();
  dl::Engine& engine_;
  bool recording_ = false;
  bool inFrameStep_ = false;  // the ride's own frame steps have begun
  int64_t firstFrame_ = 0;    // the engine's count of the ride's first frame
  RideTape tape_;
  std::shared_ptr<const RideTape> last_;
  GhostTrack track_;
  const dl::GameObject* lastCheckpoint_ = nullptr;  // compared only, never followed
  Finished finished_;
};

// What a playback ends with.
struct PlaybackResult {
  bool ran = false;
  bool matched = false;
  uint64_t hash = 0;
  std::string refused;  // why it was not played (the ride scene found another level)
};

class RidePlayback : public dl::EngineSystem {
 public:
  explicit RidePlayback(dl::Engine& engine);
  ~RidePlayback() override;

  // Sets the ride up as the tape has it (mode, level, bike, rider, boosts and balance, for
  // this run only) and loads the ride scene: the next frame is the tape's first.
  void start(RideTape tape);
  bool playing() const { return playing_; }
  const RideTape& tape() const { return tape_; }
  uint32_t frame() const { return frame_; }
  const PlaybackResult& result() const { return result_; }
  std::function<void(const PlaybackResult&)> onEnded;

  // The ride scene, as it is built: the playback's rider, and the clock as the ride had it there.
  void addRider(dl::Engine& engine);
  // The ride scene cannot play this tape: the playback ends at once, saying why.
  void refuse(const std::string& why);
  // Events of the frame steps: those of what outlives the scene (phase 1, applied by the
  // ride's first component) and the ride's own (phase 2, by the playback's rider).
  void applyFrameStepEvents(uint8_t phase);
  // A rewarded video asked for in a playback: held until the tape says it arrived.
  bool takeReward(std::function<void()>& reward, std::function<void()>& noVideo);

  void frameStart() override;
  void render() override;
  void sceneUnloading() override;

 private:
  void applyEvents(uint8_t phase);
  void stop();
  dl::Engine& engine_;
  RideTape tape_;
  bool playing_ = false;
  uint32_t frame_ = 0;  // the tape frame being played
  size_t nextEvent_ = 0;
  std::function<void()> pendingReward_;
  PlaybackResult result_;
};

// The object path of a control, from its root.
std::string objectPath(const dl::GameObject& object);

}  // namespace game
