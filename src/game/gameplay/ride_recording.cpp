/*
 * Keeps a ride as a tape of frames and events, and drives the engine from such a tape again. The
 * recorder gets its first frame in begin() and one more from each frameStart(); note() adds events
 * as the UI observer and the reward route report them, and render() or sceneUnloading() closes the
 * tape through finish(). The playback feeds frame frame_ to the input and clock callbacks, applies
 * that frame's events phase by phase, and moves on in render(). Both sides end with
 * rideTapeHash(), which tells whether the two rides agree. They also share the one
 * DezovAvuZaziruz::rewardRoute, so whoever set it last receives the video requests.
 */
#include "game/gameplay/ride_recording.h"

#include <bit>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/fnv_hash.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_system.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/bike/bike_control.h"
#include "game/gameplay/check_point_respawn.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/state/game_constant.h"
#include "game/state/scene_numbers.h"
#include "game/state/stored_keys.h"

#ifndef DIRTLINE_BUILD_ID
// Stands in when the build defines no id; begin() writes it into the header of each tape.
#define DIRTLINE_BUILD_ID "dev"
#endif

namespace game {
namespace {

// A key's place here is its bit in the held, down and up masks, so moving an entry changes what
// existing tapes mean. W is entry 4 and has the value 16.
constexpr dl::Key kTapeKeys[kTapeKeyCount] = {
    dl::Key::UpArrow,  dl::Key::DownArrow, dl::Key::LeftArrow,  dl::Key::RightArrow,
    dl::Key::W,        dl::Key::A,         dl::Key::S,          dl::Key::D,
    dl::Key::Space,    dl::Key::LeftShift, dl::Key::RightShift, dl::Key::G,
    dl::Key::R,        dl::Key::E,         dl::Key::C,          dl::Key::PageUp,
    dl::Key::PageDown, dl::Key::Escape,    dl::Key::Return,     dl::Key::P,
    dl::Key::Tab};

// Keys outside kTapeKeys are left out of the tape. UpArrow and W together give 1 + 16 = 17.
uint32_t mask(const std::array<bool, dl::KeyFrame::kKeys>& keys) {
  uint32_t m = 0;
  for (int i = 0; i < kTapeKeyCount; ++i)
    if (keys[static_cast<size_t>(kTapeKeys[i])]) m |= 1u << i;
  return m;
}

// Writes only the keys of the table; the others keep the value they had in the array.
void unmask(uint32_t m, std::array<bool, dl::KeyFrame::kKeys>& keys) {
  for (int i = 0; i < kTapeKeyCount; ++i)
    keys[static_cast<size_t>(kTapeKeys[i])] = (m >> i) & 1u;
}

}  // namespace

// The bit must lie in 0 to kTapeKeyCount - 1; it indexes the table directly.
dl::Key tapeKey(int bit) {
  return kTapeKeys[bit];
}

// Floats are kept as their bit patterns, so a playback gets exactly the recorded value, with no
// rounding on the way through the file.
TapeFrame toTapeFrame(const dl::KeyFrame& keys, float frameTime) {
  TapeFrame f;
  f.frameTimeBits = std::bit_cast<uint32_t>(frameTime);
  f.held = mask(keys.held);
  f.down = mask(keys.down);
  f.up = mask(keys.up);
  f.verticalBits = std::bit_cast<uint32_t>(keys.vertical);
  f.horizontalBits = std::bit_cast<uint32_t>(keys.horizontal);
  f.keysVerticalBits = std::bit_cast<uint32_t>(keys.keysVertical);
  f.keysHorizontalBits = std::bit_cast<uint32_t>(keys.keysHorizontal);
  return f;
}

// The frame time is not part of a KeyFrame; the playback hands it to the engine through
// setFrameTimeSource().
dl::KeyFrame toKeyFrame(const TapeFrame& frame) {
  dl::KeyFrame k;
  unmask(frame.held, k.held);
  unmask(frame.down, k.down);
  unmask(frame.up, k.up);
  k.vertical = std::bit_cast<float>(frame.verticalBits);
  k.horizontal = std::bit_cast<float>(frame.horizontalBits);
  k.keysVertical = std::bit_cast<float>(frame.keysVerticalBits);
  k.keysHorizontal = std::bit_cast<float>(frame.keysHorizontalBits);
  return k;
}

// The order of the fields is part of the result, so a change here makes the hashes in existing
// tapes stop matching. A missing bike, body or handler adds nothing to the hash.
uint64_t rideTapeHash(dl::Engine& engine, uint32_t rideFrames) {
  dl::BitHasher h;
  if (auto* bike = engine.findObjectOfType<BikeControl>()) {
    const dl::Transform& t = bike->transform();
    h.vec(t.position());
    dl::Quat q = t.rotation();
    h.f(q.x);
    h.f(q.y);
    h.f(q.z);
    h.f(q.w);
    if (auto* body = bike->gameObject().getComponent<dl::RigidBody>()) {
      h.vec(body->velocity());
      h.vec(body->angularVelocity());
    }
    h.f(bike->speed);
    h.i(bike->currentGear);
  }
  if (auto* gph = GamePlayScript_Handler::gph.get()) {
    h.f(gph->totalTime);
    h.bytes(&gph->ridingTime, sizeof gph->ridingTime);
  }
  h.i(GameConstant::respawnCount);
  // The balance counts too, which is why start() sets the coins from the header before the ride
  // loads.
  h.i(engine.prefs().getInt(keys::kTotalCoins.str(), 0));
  h.i(rideFrames);
  return h.h;
}

std::string programBuild() {
  return DIRTLINE_BUILD_ID;
}

// Builds the path from the object upwards: "Pause" under "Panel" under "Canvas" gives
// "Canvas/Panel/Pause". The playback finds the control again by this string.
std::string objectPath(const dl::GameObject& object) {
  std::string path = object.name();
  for (const dl::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

// --- recording

RideRecorder::RideRecorder(dl::Engine& engine) : engine_(engine) {}

// The reward route is cleared only while recording, as at other times it may belong to a playback.
// The UI system may already be gone, hence the null check.
RideRecorder::~RideRecorder() {
  if (recording_) DezovAvuZaziruz::rewardRoute = nullptr;
  if (auto* ui = engine_.findSystem<dl::UiSystem>()) ui->actionObserver = nullptr;
}

// Must run in the frame that loads the ride, since that frame's keys and clock go in at once. A
// recording still running is replaced, and its callback is not called.
void RideRecorder::begin(const TapeHeader& who, Finished finished) {
  tape_ = RideTape{};
  track_ = GhostTrack{};
  lastCheckpoint_ = nullptr;
  // Room for the longest ride a tape keeps, taken now: a tape grown by reallocation would copy
  // all its frames in one frame of a long ride. Untouched room costs no memory until used.
  tape_.frames.reserve(kTapeMaxFrames);
  track_.samples.reserve(kGhostMaxSamples);
  tape_.header = who;
  // Cut to the length decodeHeader() accepts; a longer build name would make the tape unreadable.
  tape_.header.build = programBuild().substr(0, kTapeMaxBuild);
  const dl::Time::State clock = engine_.time().state();
  tape_.header.clock = {clock.time,      clock.fixedTime, clock.realTime,
                        clock.timeScale, clock.deltaTime, clock.unscaledDeltaTime};
  // The frame that loads the ride is its first: its keys and time are already in.
  tape_.frames.push_back(
      toTapeFrame(engine_.input().keyFrame(), engine_.time().unscaledDeltaTime()));
  finished_ = std::move(finished);
  recording_ = true;
  inFrameStep_ = false;
  // note() subtracts this to get tape indexes: with a first frame of 500, an event in engine frame
  // 512 belongs to tape frame 12.
  firstFrame_ = engine_.time().frameCount();
  // The cast needs dl::UiAction to be numbered like the tape's Click, Press and Release.
  engine_.system<dl::UiSystem>().actionObserver = [this](dl::GameObject& o, dl::UiAction a) {
    note(static_cast<TapeEventKind>(a), objectPath(o));
  };
  // The reward of a video comes in a later frame: noted when it comes. The recorder lives as
  // long as the engine; a reward after the recording ended is not noted.
  DezovAvuZaziruz::rewardRoute = [this](std::function<void()>& reward,
                                        std::function<void()>& noVideo) {
    // Both callbacks are replaced by wrappers that note the answer first and then run the
    // original, so events caused by the reward come after it on the tape.
    if (reward)
      reward = [this, inner = reward] {
        note(TapeEventKind::Reward, "");
        inner();
      };
    if (noVideo)
      noVideo = [this, inner = noVideo] {
        note(TapeEventKind::NoVideo, "");
        inner();
      };
    // The callbacks are only wrapped, not taken over; takeReward() returns true because it answers
    // the request itself.
    return false;
  };
}

// Events are appended as they happen, which keeps them in frame order; encodeEvents() and
// applyEvents() both rely on that. Once the list is full, further events are dropped.
void RideRecorder::note(TapeEventKind kind, std::string path) {
  if (!recording_ || tape_.events.size() >= kTapeMaxEvents) return;
  if (path.size() > kTapeMaxPath) path.resize(kTapeMaxPath);
  const dl::Engine::FramePart part = engine_.framePart();
  TapeEvent e;
  // Between two frames (a script's click) is the start of the next one.
  const int64_t frame =
      engine_.time().frameCount() - firstFrame_ + (part == dl::Engine::FramePart::Between ? 1 : 0);
  if (frame < 0 || frame >= static_cast<int64_t>(kTapeMaxFrames)) return;
  e.frame = static_cast<uint32_t>(frame);
  using Part = dl::Engine::FramePart;
  // Phase 3 is between frames, 0 is in a frame but outside its steps, 1 is in the steps before
  // markFrameStep(), and 2 is after it. The playback applies each phase at the matching point.
  e.phase = part == Part::Between ? 3 : part != Part::Steps ? 0 : inFrameStep_ ? 2 : 1;
  e.kind = kind;
  e.path = std::move(path);
  tape_.events.push_back(std::move(e));
}

void RideRecorder::frameStart() {
  if (!recording_) return;
  // The header's end and time stay as begin() set them, because the ride itself has not ended.
  if (tape_.frames.size() >= kTapeMaxFrames) {
    finish();  // a ride this long is kept up to here
    return;
  }
  // Reset each frame, so that steps before the next markFrameStep() count as phase 1 again.
  inFrameStep_ = false;
  tape_.frames.push_back(
      toTapeFrame(engine_.input().keyFrame(), engine_.time().unscaledDeltaTime()));
}

void RideRecorder::markFrameStep() {
  inFrameStep_ = true;
}

// Adds to the ghost's track, which goes to the finished callback beside the tape. Samples are
// taken when the tape's frame count divides by three: at 3, 6, 9 and so on.
void RideRecorder::sampleTrack() {
  GamePlayScript_Handler* gph = GamePlayScript_Handler::gph.get();
  if (!gph) return;
  // A checkpoint passed: the catch zones' respawn point moved on.
  if (auto& zone = CheckPoint_Respawn::gcp) {
    const dl::GameObject* at = zone->Respawn_Pos.get();
    // A respawn point counts once, when it differs from the one seen last.
    if (at && at != lastCheckpoint_ && track_.checkpoints.size() < kGhostMaxCheckpoints) {
      // The first point seen while riding time is still 0 is where the ride starts, so it is
      // remembered but not listed as passed.
      if (lastCheckpoint_ || gph->ridingTime > 0)
        track_.checkpoints.push_back(static_cast<float>(gph->ridingTime));
      lastCheckpoint_ = at;
    }
  }
  // The bike every third frame of riding time.
  if (!gph->rideClockRuns() || tape_.frames.size() % 3 != 0) return;
  if (track_.samples.size() >= kGhostMaxSamples) return;
  dl::GameObject* bike = gph->rideBike();
  if (!bike) return;
  GhostSample s;
  s.time = static_cast<float>(gph->ridingTime);
  s.position = bike->transform().position();
  s.rotation = bike->transform().rotation();
  // Sample times rise strictly: one that equals the last after narrowing to float is dropped.
  if (track_.samples.empty() || s.time > track_.samples.back().time) track_.samples.push_back(s);
}

// Closes the ride after the frame's steps have run, the same point at which RidePlayback::render()
// takes its hash.
void RideRecorder::render() {
  if (!recording_) return;
  sampleTrack();
  GamePlayScript_Handler* gph = GamePlayScript_Handler::gph.get();
  if (gph && gph->level_complete_or_fail_event) {
    tape_.header.end = gph->completed() ? TapeEnd::Completed : TapeEnd::Failed;
    tape_.header.time = gph->completed() ? gph->finishRecord.time : 0;
    finish();
  }
}

void RideRecorder::sceneUnloading() {
  if (!recording_) return;
  // This frame belongs to the next scene: the ride ended with the frame before.
  if (tape_.frames.size() > 1) {
    // With 100 frames taken, last is 99: that frame and its events go, and frames 0 to 98 stay. A
    // tape holding only the frame from begin() is left whole.
    const uint32_t last = static_cast<uint32_t>(tape_.frames.size() - 1);
    tape_.frames.pop_back();
    while (!tape_.events.empty() && tape_.events.back().frame == last)
      tape_.events.pop_back();
  }
  finish();
}

// Clears recording_ first, so nothing that happens from here on is noted.
void RideRecorder::finish() {
  recording_ = false;
  // An event noted between frames carries the index of the next frame. If that frame never came,
  // decodeEvents() would refuse the tape, so such events go.
  while (!tape_.events.empty() && tape_.events.back().frame >= tape_.frames.size())
    tape_.events.pop_back();
  // Taken before the tape is moved away, while the frame count can still be read.
  tape_.header.finalHash = rideTapeHash(engine_, static_cast<uint32_t>(tape_.frames.size()));
  DezovAvuZaziruz::rewardRoute = nullptr;
  if (auto* ui = engine_.findSystem<dl::UiSystem>()) ui->actionObserver = nullptr;
  last_ = std::make_shared<const RideTape>(std::move(tape_));
  tape_ = RideTape{};
  if (finished_) {
    // Moved to a local first, so the callback may call begin() and set a new finished_ while it is
    // still running.
    auto done = std::move(finished_);
    finished_ = nullptr;
    done(last_, std::move(track_));
  }
}

// --- playback

namespace {

// The playback's rider: marks where the frame's steps begin for the recorder's twin, and
// applies the events of the frame step in the place a rider's dialog answers come.
class PlaybackRider : public dl::Component {
 public:
  // Set by addRider() and not owned.
  RidePlayback* playback = nullptr;

 protected:
  void frameStep() override {
    if (playback && playback->playing()) playback->applyFrameStepEvents(2);
  }
};

}  // namespace

RidePlayback::RidePlayback(dl::Engine& engine) : engine_(engine) {}

// The engine's callbacks capture this object, so a running playback must take them back before it
// goes.
RidePlayback::~RidePlayback() {
  if (playing_) stop();
}

// The old playback stops first, because stop() clears the very callbacks installed below. An empty
// tape still changes the settings, but installs no callbacks and loads no scene.
void RidePlayback::start(RideTape tape) {
  if (playing_) stop();
  tape_ = std::move(tape);
  const TapeHeader& h = tape_.header;
  GameConstant::selectedMode = h.mode;
  GameConstant::vehicleNo = h.bike;
  GameConstant::GorilaNo = h.rider;
  GameConstant::nosCount = h.boosts;
  dl::Prefs& prefs = engine_.prefs();
  prefs.setIntForThisRun(keys::kSelectedLevel.str(), h.level);
  prefs.setIntForThisRun(keys::kSelectedCar.str(), h.bike);
  prefs.setIntForThisRun(keys::kTotalCoins.str(), h.coins);
  playing_ = !tape_.frames.empty();
  frame_ = 0;
  nextEvent_ = 0;
  pendingReward_ = nullptr;
  result_ = PlaybackResult{};
  if (!playing_) return;
  engine_.input().setPlayback([this](dl::KeyFrame& out) {
    if (!playing_ || frame_ >= tape_.frames.size()) return false;
    out = toKeyFrame(tape_.frames[frame_]);
    return true;
  });
  // Past the tape's end, the engine's own frame time is passed through unchanged.
  engine_.setFrameTimeSource([this](float given) {
    if (!playing_ || frame_ >= tape_.frames.size()) return given;
    return std::bit_cast<float>(tape_.frames[frame_].frameTimeBits);
  });
  DezovAvuZaziruz::rewardRoute = [this](std::function<void()>& reward,
                                        std::function<void()>& noVideo) {
    return takeReward(reward, noVideo);
  };
  engine_.loadScene(kRideScene);
}

void RidePlayback::addRider(dl::Engine& engine) {
  // The ride is built at the point of its first frame where it was recorded: the clock goes
  // back to what it was there.
  const TapeClock& c = tape_.header.clock;
  engine.time().restore(
      {c.time, c.fixedTime, c.realTime, c.timeScale, c.deltaTime, c.unscaledDeltaTime});
  engine.createObject("Playback").addComponent<PlaybackRider>().playback = this;
}

// Stops before reporting, so onEnded sees a playback that is no longer playing; ran and matched
// stay false.
void RidePlayback::refuse(const std::string& why) {
  result_ = PlaybackResult{};
  result_.refused = why;
  stop();
  if (onEnded) onEnded(result_);
}

// Answers a video request from the tape. If the next event is a NoVideo of this frame, noVideo
// runs at once; otherwise the reward waits for its Reward event. A later request replaces one
// still waiting.
bool RidePlayback::takeReward(std::function<void()>& reward, std::function<void()>& noVideo) {
  if (nextEvent_ < tape_.events.size() && tape_.events[nextEvent_].frame == frame_ &&
      tape_.events[nextEvent_].kind == TapeEventKind::NoVideo) {
    ++nextEvent_;
    if (noVideo) noVideo();
    return true;
  }
  pendingReward_ = reward;
  return true;
}

// Works through events in tape order and stops at the first one of another frame or phase. With
// events of phases 0 and 2 in frame 12, frameStart() applies the first and the rider's step the
// second.
void RidePlayback::applyEvents(uint8_t phase) {
  while (nextEvent_ < tape_.events.size()) {
    const TapeEvent& e = tape_.events[nextEvent_];
    if (e.frame != frame_ || e.phase != phase) return;
    // Moves on before the event is applied: a click may ask for a video, and takeReward() then
    // looks at the event after the click.
    ++nextEvent_;
    switch (e.kind) {
      case TapeEventKind::Click:
      case TapeEventKind::Press:
      case TapeEventKind::Release: {
        dl::GameObject* o = engine_.find(e.path, true);
        // A control that cannot be found is passed over, and its event stays consumed.
        if (!o) break;
        if (e.kind == TapeEventKind::Click) {
          if (auto* b = o->getComponent<dl::Button>()) b->click();
        } else if (auto* h = o->getComponent<dl::HoldControl>()) {
          e.kind == TapeEventKind::Press ? h->press() : h->release();
        }
        break;
      }
      case TapeEventKind::Reward:
        if (pendingReward_) {
          // Emptied before the call, as the reward may ask for another video and fill
          // pendingReward_ again.
          auto reward = std::move(pendingReward_);
          pendingReward_ = nullptr;
          reward();
        }
        break;
      case TapeEventKind::NoVideo:
        break;  // answered where the video was asked for
    }
  }
}

void RidePlayback::applyFrameStepEvents(uint8_t phase) {
  if (playing_) applyEvents(phase);
}

void RidePlayback::frameStart() {
  if (!playing_) return;
  applyEvents(0);
}

void RidePlayback::render() {
  if (!playing_) return;
  // Events of a phase the frame did not reach (none should be left) are dropped with it.
  while (nextEvent_ < tape_.events.size() && tape_.events[nextEvent_].frame <= frame_)
    ++nextEvent_;
  // After frame 9 this gives 10, so phase 3 picks up the events noted between the two, which carry
  // index 10.
  ++frame_;
  if (frame_ < tape_.frames.size()) {
    applyEvents(3);  // what came between this frame and the next
    return;
  }
  result_.ran = true;
  // frame_ now equals the number of frames on the tape, the same count finish() put into the
  // stored hash.
  result_.hash = rideTapeHash(engine_, frame_);
  result_.matched = result_.hash == tape_.header.finalHash;
  stop();
  if (onEnded) onEnded(result_);
}

// A playback cut short here does not call onEnded, and result_ keeps ran false.
void RidePlayback::sceneUnloading() {
  // The ride scene loading is the playback's first frame; any later scene change ends it.
  if (playing_ && frame_ > 0) stop();
}

// Gives input, frame time and video requests back to the engine, and drops a waiting reward
// without running it. The tape, frame_ and result_ stay readable.
void RidePlayback::stop() {
  playing_ = false;
  engine_.input().setPlayback(nullptr);
  engine_.setFrameTimeSource(nullptr);
  DezovAvuZaziruz::rewardRoute = nullptr;
  pendingReward_ = nullptr;
}

}  // namespace game
