#pragma once
// A small script language that drives a running game by object path, for end-to-end tests and
// demos. One command per line; '#' starts a comment. Paths are object paths such as
// "RideCanvas/PauseDialog/Resume".
//
// - wait frames N | wait game S | wait real S: let the game run
// - wait active PATH [S] | wait inactive PATH [S]: run until it is so (fails after S real
//   seconds, default 60)
// - wait log "TEXT" [S]: run until a log line contains TEXT (fails after S real seconds,
//   default 60)
// - wait end [S]: run until the ride has ended, completed or failed (fails after S, default 600)
// - click PATH: a press and release on a button
// - hold PATH | release PATH: an on-screen hold control
// - slide PATH VALUE: moves a slider to VALUE, as a drag would
// - key down NAME | key up NAME: a keyboard key ("g", "escape", "left shift", "up")
// - key tap NAME [S]: down and up in the same frame, or held for S real seconds while the
//   script goes on (so taps of several keys can overlap, as a person's do)
// - pad down NAME | pad up NAME | pad tap NAME: a button of a game controller made in software
//   (a b x y back start lb rb rs, the d-pad's up down left right), plugged in at the first pad
//   command; a tap is held for one frame
// - pad axis NAME VALUE: a stick (leftx, lefty, rightx, righty: -1..1, y positive downward)
//   or a trigger (lt, rt: 0..1)
// - expect active PATH | expect inactive PATH | expect text PATH "TEXT"
// - expect interactable PATH | expect notinteractable PATH: a button that can (cannot) be
//   clicked
// - expect pref int|float|string KEY VALUE | expect nopref KEY | set pref int|float|string KEY
//   VALUE
// - expect log "TEXT" | expect nolog "TEXT": some (no) line of the log so far contains TEXT
// - expect slider PATH VALUE | expect volume PATH VALUE: a slider's value, a sound source's
//   volume (PATH "listener": the overall volume)
// - screenshot FILE | log "TEXT"
//
// A failed expectation is reported with its line and the script goes on; the run fails at the
// end when any expectation failed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dl {

class Engine;
class GameObject;
class Gamepads;
class VirtualGamepad;

struct ScriptCommand {
  int line = 0;
  std::vector<std::string> words;  // the command split on spaces; "quoted text" is one word
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::string name;
  std::vector<ScriptCommand> commands;
};

// Parses the text; syntax errors (unknown command, missing argument, unclosed quote) are listed.
std::optional<Script> parseScript(const std::string& name, const std::string& text,
                                  std::vector<ScriptError>& errors);

class ScriptRunner {
 public:
  using ScreenshotFn = std::function<bool(const std::string& file)>;

  ScriptRunner(Script script, ScreenshotFn screenshot);
  ScriptRunner(ScriptRunner&&) noexcept;
  ~ScriptRunner();
  // With a window, its event pump reads the script's controller like any other; without one
  // (the default) the runner reads it into the input itself.
  void setWindowReadsPads(bool window) { windowReadsPads_ = window; }
  // Runs commands up to the next wait; call once before every frame. False when finished.
  bool beforeFrame(Engine& engine);
  bool finished() const { return next_ >= script_.commands.size() && !waiting_; }
  const std::vector<ScriptError>& failures() const { return failures_; }
  // Words (the command's own included) the command needs at least; -1 for no such command.
  static int wordsNeeded(const std::vector<std::string>& words);

 private:
  // One command; each kind of command is its own step below, found in the table of forms.
  struct Form;
  static const Form* formOf(const std::vector<std::string>& words);
  void run(Engine& engine, const ScriptCommand& c);
  void startWait(Engine& engine, const ScriptCommand& c);
  void click(Engine& engine, const ScriptCommand& c);
  void holdOrRelease(Engine& engine, const ScriptCommand& c);
  void key(Engine& engine, const ScriptCommand& c);
  void pad(Engine& engine, const ScriptCommand& c);
  void expectActive(Engine& engine, const ScriptCommand& c);
  void expectLog(Engine& engine, const ScriptCommand& c);
  void expectNoPref(Engine& engine, const ScriptCommand& c);
  void expectText(Engine& engine, const ScriptCommand& c);
  void expectInteractable(Engine& engine, const ScriptCommand& c);
  void expectPref(Engine& engine, const ScriptCommand& c);
  void expectNumber(Engine& engine, const ScriptCommand& c);  // a slider's value, a volume
  void slide(Engine& engine, const ScriptCommand& c);
  void setPref(Engine& engine, const ScriptCommand& c);
  void screenshot(Engine& engine, const ScriptCommand& c);
  void logText(Engine& engine, const ScriptCommand& c);
  GameObject* object(Engine& engine, const ScriptCommand& c, const std::string& path);
  bool waitOver(Engine& engine);
  void fail(const ScriptCommand& c, const std::string& message);

  Script script_;
  ScreenshotFn screenshot_;
  size_t next_ = 0;
  std::vector<ScriptError> failures_;

  // The wait in progress.
  bool waiting_ = false;
  const ScriptCommand* waitCommand_ = nullptr;
  int framesLeft_ = 0;
  double gameUntil_ = 0, realUntil_ = 0, deadline_ = 0;
  std::string waitPath_;
  bool waitActive_ = false;
  enum class Wait { Frames, Game, Real, Active, Log, End } waitKind_ = Wait::Frames;

  // Keys of timed taps still held, with the real time at which each goes up.
  struct HeldKey {
    int key;
    double upAt;
  };
  std::vector<HeldKey> heldKeys_;
  void releaseDueKeys(Engine& engine);

  // The script's controller, from its first pad command on; its taps let go at the next frame.
  std::unique_ptr<VirtualGamepad> pad_;
  std::unique_ptr<Gamepads> padReader_;  // without a window
  bool windowReadsPads_ = false;
  std::vector<int> padTaps_;
};

}  // namespace dl
