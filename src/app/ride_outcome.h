#pragma once
// How the ride of a run stands, for ending headless runs and choosing the exit status.
namespace dl {

class Engine;

enum class RideOutcome {
  None,       // no ride scene is loaded
  Riding,     // a ride is on
  Completed,  // the level was completed
  Failed,     // the level was failed
};

// Exit statuses of a run (also listed in --help and the README).
inline constexpr int kExitCompleted = 0;  // the ride was completed (or no ride was judged)
inline constexpr int kExitError = 1;      // a script expectation, a screenshot or the window failed
inline constexpr int kExitUsage = 2;      // bad command line or script
inline constexpr int kExitFailed = 3;     // the ride was failed
inline constexpr int kExitTimedOut = 4;   // --seconds or --frames ran out before the ride ended

RideOutcome rideOutcome(Engine& engine);
// The ride has ended and its end screen has settled (the ride is frozen behind it), so a
// screenshot taken now shows the result.
bool rideEndSettled(Engine& engine);

}  // namespace dl
