/*
 * Turns argv into an AppOptions with the CLI11 library. Each option is bound to a field or a local
 * variable, so the parse itself converts, checks and stores the values; what one option's check
 * cannot see, such as the range of the two --ride numbers, is tested afterwards. A returned number
 * is the exit status to stop with, and an empty result means the run goes on. Fields whose option
 * was not given keep the defaults of AppOptions.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/core/wall_clock.h"

namespace dl {
namespace {

constexpr int kUsageStatus = 2;  // a bad command line, as --help says

// A positive number of seconds; nan and inf, which would never end the run, are refused too.
std::string checkSeconds(std::string& text) {
  double v = 0;
  try {
    // stod throws both when no number starts the text and when the number does not fit a double,
    // so 1e999 is reported here too.
    v = std::stod(text);
  } catch (...) {
    return "not a number: " + text;
  }
  // An empty string tells CLI11 that the value is accepted. Every comparison with nan is false, so
  // it fails v > 0, while inf fails the upper bound.
  return v > 0 && v <= 1e9 ? "" : "S must be above 0 and at most 1e9: " + text;
}

// A file or folder name that is one of the options ("--data-dir --headless"): the value was
// forgotten, and the option after it would be taken for it.
const CLI::Validator kNotAnOption(
    [](std::string& text) {
      // Searching backwards from position 0 can match only at the start, so --headless is refused
      // but a name like my--file passes.
      return text.rfind("--", 0) == 0 ? "expected a value, found the option " + text : "";
    },
    "");

// CLI11 keeps references to o and ride and writes through them during the parse, so both must
// outlive app.parse.
void addRunOptions(CLI::App& app, AppOptions& o, std::vector<int>& ride) {
  app.add_flag("--headless", o.headless,
               "Run without a window or sound card, exactly repeatable; ends with --frames, "
               "--seconds, the end of --script, or Ctrl+C");
  app.add_flag("--autoplay", o.autoplay, "Let the autopilot ride and answer the dialogs");
  app.add_option("--ride", ride,
                 "Go straight into a ride: MODE (0 racing, 1 mega-ramp, 2 pro) LEVEL")
      ->expected(2);
  // Checks run in the order they are added: a forgotten value is named as such before the file
  // test could report a missing file.
  app.add_option("--script", o.script, "Run a script of clicks, keys, waits and expectations")
      ->check(kNotAnOption)
      ->check(CLI::ExistingFile);
  app.add_option("--replay", o.replay,
                 "Play a recorded ride back (the data folder's replays/); ends with its last "
                 "frame, status 0 when it reached the recorded state")
      ->check(kNotAnOption)
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame")->check(kNotAnOption);
  app.add_option("--record-audio", o.recordAudio,
                 "Write everything the game sends to the sound card into FILE.wav (32-bit float "
                 "stereo, 44.1 kHz); headless too, mixed at the pace of the frames")
      ->check(kNotAnOption);
  app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::Range(1, 1 << 30));
  app.add_option("--seconds", o.seconds, "Stop after S seconds of real time")
      ->check(CLI::Validator(checkSeconds, "SECONDS"));
  app.add_option("--data-dir", o.dataDir, "Folder of the player's saved progress")
      ->check(kNotAnOption);
  app.add_option("--ads", o.ads,
                 "How shown test ads end: watch (to the end), close (early), nofill (none load); "
                 "headless default watch, with a window the player closes them")
      ->check(CLI::IsMember({"watch", "close", "nofill"}));
  app.add_option("--levels", o.levelsDir, "Folder of level files")
      ->check(kNotAnOption)
      ->check(CLI::ExistingDirectory);
  // The check only proves that the text can be read; the field keeps the text, and GameRun::setUp
  // parses it again.
  app.add_option("--now", o.now,
                 "Stand the wall clock at this local time, e.g. 2030-01-10T12:00 (UTC) or "
                 "2030-01-10T12:00+02:00; it does not move during the run")
      ->check([](const std::string& text) {
        std::string error;
        return parseWallReading(text, &error) ? std::string() : error;
      });
  app.add_option("--garage", o.garageFile, "File of bikes, riders and prices")
      ->check(kNotAnOption)
      ->check(CLI::ExistingFile);
}

void addOutputOptions(CLI::App& app, AppOptions& o, bool& version) {
  app.add_option("--width", o.width, "Window or picture width")->check(CLI::Range(320, 7680));
  app.add_option("--height", o.height, "Window or picture height")->check(CLI::Range(240, 4320));
  app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
  app.add_flag("--state-hash", o.printStateHash, "Print the ride's state hash at the end");
  app.add_flag("--stats", o.printStats,
               "Print frame times, game time per wall-clock second, start-up time and peak memory");
  app.add_flag("--verbose", o.verbose,
               "Show every line of the game's log on standard error, not only warnings and "
               "errors (the log file always holds every line)");
  app.add_flag("--version", version, "Show the version and exit");
}

// One line on stderr for a refused command line.
int refuse(const std::string& why) {
  // CLI11 messages can span several lines; newlines become spaces to keep the refusal on one.
  std::string line = why;
  for (char& c : line)
    if (c == '\n') c = ' ';
  std::fprintf(stderr, "dirtline: %s (dirtline --help lists the options)\n", line.c_str());
  return kUsageStatus;
}

}  // namespace

std::optional<int> parseOptions(int argc, char** argv, AppOptions& o) {
  CLI::App app{"Dirtline: a dirt-bike stunt and racing game"};
  app.set_help_flag("-h,--help", "Show this help and exit");
  app.footer(
      "A headless --autoplay run ends at the ride's end (after 600 s without --seconds or "
      "--frames); a --script run ends with its script.\n"
      "Exit status: 0 completed (or no ride to judge), 1 error (a script expectation, a "
      "screenshot, no window), 2 bad command line or script, 3 the ride failed, 4 timed out "
      "(--seconds or --frames ran out before the ride ended).");
  std::vector<int> ride;
  bool version = false;
  addRunOptions(app, o, ride);
  addOutputOptions(app, o, version);
  auto* check = app.add_subcommand("check-levels", "Check every level file; non-zero on errors");
  check->fallthrough();  // `check-levels --levels DIR` as well as `--levels DIR check-levels`
  auto* garage =
      app.add_subcommand("check-garage", "Check the bikes and riders file; non-zero on errors");
  // The minimum of 0 lets a plain run go without a subcommand.
  app.require_subcommand(0, 1);  // one check at a time
  // CallForHelp derives from ParseError, so its handler must come first or --help would end as a
  // refusal with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    return refuse(e.what());
  }
  // Tested after the parse, so --version beside a bad option is still refused.
  if (version) {
    std::printf("dirtline %s\n", DIRTLINE_VERSION);
    return 0;
  }
  // Empty means --ride was not given; otherwise expected(2) guarantees both elements. For example,
  // 2 5 selects mode 2, level 5, while 3 1 and 0 0 are refused.
  if (!ride.empty()) {
    if (ride[0] < 0 || ride[0] > 2 || ride[1] < 1)
      return refuse("--ride: MODE must be 0, 1 or 2 and LEVEL 1 or more");
    o.rideMode = ride[0];
    o.rideLevel = ride[1];
  }
  // parsed() tells whether the subcommand was on the command line, so it is read only after
  // app.parse.
  o.checkLevels = check->parsed();
  o.checkGarage = garage->parsed();
  return std::nullopt;
}

}  // namespace dl
