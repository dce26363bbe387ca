#pragma once
// A recorded ride: who rode what (level file, bike, rider, the program's build), the inputs of
// every frame and the ride's events, and the state it ended in. The engine is exact, so these
// replay to the same state. Plain values only: the file's reader has no engine in it (it is
// fuzzed on its own).
//
// The file: "DLRIDE", a version byte, the header, the frames, the events, and a 64-bit
// checksum of everything before it. Numbers are LEB128 varints (signed ones zigzagged). Frames
// are run-length coded: a token either repeats the previous frame n times or names the fields
// that changed; a changed axis or frame time is coded as the difference of its bits from a
// straight line through the two frames before (small for the smooth values of a stick or the
// autopilot, nothing at all for a held key).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The keys a ride reads, by their engine key numbers: their order is the bit order of a frame.
inline constexpr int kTapeKeyCount = 21;

struct TapeFrame {
  uint32_t frameTimeBits = 0;                             // the frame's real time, s, as float bits
  uint32_t held = 0, down = 0, up = 0;                    // bit i: key i of the tape's key list
  uint32_t verticalBits = 0, horizontalBits = 0;          // the analogue axes, float bits
  uint32_t keysVerticalBits = 0, keysHorizontalBits = 0;  // the keys' smoothed axes
  bool operator==(const TapeFrame&) const = default;
};

enum class TapeEventKind : uint8_t {
  Click = 0,    // a button of `path` was clicked
  Press = 1,    // a hold control of `path` was pressed
  Release = 2,  // ... released
  Reward = 3,   // a rewarded video's reward arrived (a revive, extra time, boosts)
  NoVideo = 4,  // a video asked for had none ready
};

struct TapeEvent {
  uint32_t frame = 0;  // index into the frames
  // Where in the frame: 0 before its fixed steps, 1 in the frame steps of what outlives the
  // scene (the ad manager's rewards come there), 2 in the ride's own frame steps, 3 before the
  // frame began (between it and the one before: a script's click).
  uint8_t phase = 0;
  TapeEventKind kind = TapeEventKind::Click;
  std::string path;  // the control's object path (clicks, presses, releases)
  bool operator==(const TapeEvent&) const = default;
};

enum class TapeEnd : uint8_t { Unfinished = 0, Completed = 1, Failed = 2 };

// The game clock as the ride's first frame had it when the ride was built (before that frame's
// fixed steps): game time, the last fixed step's time and real time, the time scale, and the
// frame's game and real time. A playback sets it back, so its fixed steps fall where the ride's
// did.
struct TapeClock {
  double time = 0, fixedTime = 0, realTime = 0;
  float timeScale = 1, deltaTime = 0, unscaledDeltaTime = 0;
  bool operator==(const TapeClock&) const = default;
};

struct TapeHeader {
  uint64_t levelHash = 0;  // content hash of the level file ridden
  int mode = 0, level = 1, bike = 0, rider = 0;
  int boosts = 1;  // boosts in hand at the start
  int coins = 0;   // the balance at the start (the completion adds to it)
  std::string build;
  TapeEnd end = TapeEnd::Unfinished;
  int time = 0;            // hundredths: riding time (pro: time left) at the end; 0 when unfinished
  uint64_t finalHash = 0;  // the ride's state at its last frame
  TapeClock clock;
  bool operator==(const TapeHeader&) const = default;
};

struct RideTape {
  TapeHeader header;
  std::vector<TapeFrame> frames;
  std::vector<TapeEvent> events;  // in frame order
  bool operator==(const RideTape&) const = default;
};

// Limits: what a reader accepts, and a recorder keeps at most.
inline constexpr size_t kTapeMaxBytes = 2u << 20;
inline constexpr size_t kTapeMaxFrames = 60u * 60u * 30u;  // half an hour at 60 frames a second
inline constexpr size_t kTapeMaxEvents = 20000;
inline constexpr size_t kTapeMaxPath = 200;
inline constexpr size_t kTapeMaxBuild = 64;
inline constexpr uint8_t kTapeVersion = 2;

std::string encodeTape(const RideTape& tape);
// The tape, or nothing with `why` set to one line saying what is wrong.
std::optional<RideTape> decodeTape(std::string_view bytes, std::string& why);

// FNV-1a over bytes: the level files' content hash and the tape's checksum.
uint64_t contentHash(std::string_view bytes);

}  // namespace game
