#pragma once
// What the dirtline command line asks for.
#include <cstdint>
#include <optional>
#include <string>

namespace dl {

struct AppOptions {
  bool headless = false;        // no window, no sound card; fixed frame time, repeatable
  bool autoplay = false;        // the autopilot rides and answers the dialogs
  std::optional<int> rideMode;  // --ride MODE LEVEL: straight into a ride
  int rideLevel = 1;
  std::string script;             // --script FILE
  std::string replay;             // --replay FILE: play a recorded ride back
  std::string screenshot;         // --screenshot FILE: taken when the run ends
  std::string recordAudio;        // --record-audio FILE.wav: the mix, as the sound card gets it
  std::optional<int> frames;      // --frames N
  std::optional<double> seconds;  // --seconds S of real (frame) time
  std::string dataDir;            // --data-dir DIR
  std::string ads;                // --ads watch|close|nofill (headless default: watch)
  std::string levelsDir;          // --levels DIR (default: the shipped assets/levels)
  std::string now;                // --now 2030-01-10T12:00[+hh:mm]: the wall clock stands there
  int width = 1280, height = 720;
  bool fullscreen = false;
  float frameTime = 1.0f / 60.0f;  // s per headless frame
  bool checkLevels = false;        // the check-levels command
  bool checkGarage = false;        // the check-garage command
  std::string garageFile;          // --garage FILE (default: the shipped assets/garage.json)
  bool printStateHash = false;     // --state-hash: print the ride's state hash at the end
  bool printStats = false;         // --stats: frame times, game time per wall second, memory
  bool verbose = false;            // --verbose: every log line on stderr, not only warnings
};

// Parses argv; returns the exit code to stop with (help and --version 0, a bad command line 2,
// said in one line on stderr) or nothing to go on.
std::optional<int> parseOptions(int argc, char** argv, AppOptions& out);

}  // namespace dl
