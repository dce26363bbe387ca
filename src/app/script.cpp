/*
 * Reads a test script and plays it against the running game, one batch of commands before each
 * frame. parseScript splits each line into words and checks them against the table in formOf, so
 * that the steps can index their words and look up names without checking again. beforeFrame runs
 * commands until one starts a wait; later calls test that wait once a frame and go on when it is
 * over. A step that does not work out is recorded by fail and the script continues. Keys and
 * controller buttons that were tapped are let go by later calls of beforeFrame.
 */
#include "app/script.h"

#include "app/script_numbers.h"

#include <cmath>
#include <sstream>

#include "app/ride_outcome.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/gamepads.h"
#include "engine/platform/virtual_gamepad.h"
#include "engine/ui/widgets.h"

namespace dl {
namespace {

// The controller's buttons by their script names.
std::optional<GamepadState::Button> padButton(const std::string& name) {
  static const std::pair<const char*, GamepadState::Button> kNames[] = {
      {"a", GamepadState::A},
      {"b", GamepadState::B},
      {"x", GamepadState::X},
      {"y", GamepadState::Y},
      {"back", GamepadState::Back},
      {"start", GamepadState::Start},
      {"lb", GamepadState::LeftShoulder},
      {"rb", GamepadState::RightShoulder},
      {"rs", GamepadState::RightStick},
      {"up", GamepadState::DpadUp},
      {"down", GamepadState::DpadDown},
      {"left", GamepadState::DpadLeft},
      {"right", GamepadState::DpadRight}};
  for (const auto& [n, b] : kNames)
    if (name == n) return b;
  return std::nullopt;
}

// Used twice: parseScript refuses a name that gives nothing here, which lets the pad step
// dereference the result.
std::optional<VirtualGamepad::Axis> padAxis(const std::string& name) {
  using A = VirtualGamepad::Axis;
  if (name == "leftx") return A::LeftX;
  if (name == "lefty") return A::LeftY;
  if (name == "rightx") return A::RightX;
  if (name == "righty") return A::RightY;
  if (name == "lt") return A::LeftTrigger;
  if (name == "rt") return A::RightTrigger;
  return std::nullopt;
}

// Splits at blanks and tabs; quotes keep blanks inside a word, and # at the start of a word ends
// the line. `click "Main Menu" # go` gives two words, while `Level#2` stays one. Quotes count only
// where a word starts, and there is no way to escape one. Words found before an unclosed quote
// stay in `words`.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    if (i >= line.size() || line[i] == '#') break;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "unclosed quote";
        return false;
      }
      // Empty quotes give an empty word, which lets a script expect an empty text.
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = line.find_first_of(" \t", i);
      if (end == std::string::npos) end = line.size();
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

// The whole word has to be a number: for "5s" stod uses 1 of 2 characters, so the answer is false,
// although `out` is already 5. Words that are no number, or are out of range, make stod throw.
bool parseNumber(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

// Goes through the whole text and gathers every bad line, at most one error for each, instead of
// stopping at the first. A script with an error is not returned at all, so no part of it runs.
std::optional<Script> parseScript(const std::string& name, const std::string& text,
                                  std::vector<ScriptError>& errors) {
  Script script{name, {}};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // `errors` may come in with entries from elsewhere; only those added here decide the result.
  size_t before = errors.size();
  while (std::getline(in, line)) {
    ++number;
    ScriptCommand c{number, {}};
    std::string error;
    if (!splitWords(line, c.words, error)) {
      errors.push_back({number, error});
      continue;
    }
    if (c.words.empty()) continue;
    // Has to come before the checks below: they read words[1] and words[2], which exist only once
    // the count holds.
    int need = ScriptRunner::wordsNeeded(c.words);
    if (need < 0) {
      errors.push_back({number, "unknown command: " + line});
      continue;
    }
    if (static_cast<int>(c.words.size()) < need) {
      errors.push_back({number, "missing argument: " + line});
      continue;
    }
    if (auto bad = checkScriptNumbers(c)) {
      errors.push_back({number, *bad});
      continue;
    }
    // Every form of key needs three words, so words[2] is there.
    if (c.words[0] == "key" && keyFromName(c.words[2]) == Key::None) {
      errors.push_back({number, "unknown key: " + c.words[2]});
      continue;
    }
    if (c.words[0] == "pad" &&
        (c.words[1] == "axis" ? !padAxis(c.words[2]) : !padButton(c.words[2]))) {
      errors.push_back({number, "unknown controller " +
                                    std::string(c.words[1] == "axis" ? "axis: " : "button: ") +
                                    c.words[2]});
      continue;
    }
    script.commands.push_back(std::move(c));
  }
  if (errors.size() != before) return std::nullopt;
  return script;
}

ScriptRunner::ScriptRunner(Script script, ScreenshotFn screenshot)
    : script_(std::move(script)), screenshot_(std::move(screenshot)) {}
ScriptRunner::ScriptRunner(ScriptRunner&&) noexcept = default;
ScriptRunner::~ScriptRunner() = default;

// Records the failure under its script line and logs it, but does not stop the script: the next
// command still runs.
void ScriptRunner::fail(const ScriptCommand& c, const std::string& message) {
  failures_.push_back({c.line, message});
  log(script_.name + ":" + std::to_string(c.line) + ": " + message);
}

bool ScriptRunner::waitOver(Engine& engine) {
  const Time& t = engine.time();
  switch (waitKind_) {
    case Wait::Frames:
      // `wait frames 3` starts with 2 left. The next three calls see 2, 1 and 0, and the third
      // ends the wait, so three frames are drawn between the commands on either side.
      return framesLeft_-- <= 0;
    case Wait::Game:
      // The small margin keeps rounding in the summed frame times from costing one more frame.
      return t.time() >= gameUntil_ - 1e-9;
    case Wait::Real:
      return t.realtimeSinceStartup() >= realUntil_ - 1e-9;
    case Wait::End: {
      RideOutcome o = rideOutcome(engine);
      // The outcome is looked at before the deadline, so a ride that ends in the very frame of the
      // timeout still counts.
      if (o == RideOutcome::Completed || o == RideOutcome::Failed) return true;
      if (t.realtimeSinceStartup() >= deadline_) {
        // A timeout ends the wait as well as failing it, so the script moves on instead of
        // hanging.
        fail(*waitCommand_, "timed out waiting for the ride to end");
        return true;
      }
      return false;
    }
    case Wait::Log:
      if (logContains(waitPath_)) return true;
      if (t.realtimeSinceStartup() >= deadline_) {
        fail(*waitCommand_, "timed out waiting for a log line containing \"" + waitPath_ + "\"");
        return true;
      }
      return false;
    case Wait::Active: {
      GameObject* o = engine.find(waitPath_, true);
      // An object that does not exist counts as inactive, so waiting for it to be inactive is over
      // at the first test.
      bool active = o && o->activeInHierarchy();
      if (active == waitActive_) return true;
      if (t.realtimeSinceStartup() >= deadline_) {
        fail(*waitCommand_, "timed out waiting for " + waitPath_ + " to be " +
                                (waitActive_ ? "active" : "inactive"));
        return true;
      }
      return false;
    }
  }
  return true;
}

void ScriptRunner::releaseDueKeys(Engine& engine) {
  const double now = engine.time().realtimeSinceStartup();
  // The index stays put after an erase, because the next key has moved into that place.
  for (size_t i = 0; i < heldKeys_.size();) {
    if (now >= heldKeys_[i].upAt - 1e-9) {
      engine.input().releaseKey(static_cast<Key>(heldKeys_[i].key));
      heldKeys_.erase(heldKeys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// The order matters: due keys and last frame's taps are released first, then the wait is tested,
// then new commands run. A key whose time is up is therefore already released when the next
// command looks at the game. Returns whether the script still has something to do.
bool ScriptRunner::beforeFrame(Engine& engine) {
  releaseDueKeys(engine);
  // pad_ is set here whenever a tap is listed, as only the pad step adds to the list. Lifting the
  // button at the next call makes a tap last one frame.
  for (int b : padTaps_)
    pad_->setButton(static_cast<GamepadState::Button>(b), false);
  padTaps_.clear();
  if (waiting_ && waitOver(engine)) waiting_ = false;
  // Everything between two waits happens before the same frame. A wait started here is first
  // tested at the next call.
  while (!waiting_ && next_ < script_.commands.size())
    run(engine, script_.commands[next_++]);
  // Comes after the commands so that a controller change they made reaches the input in this very
  // frame.
  if (padReader_) padReader_->update(engine.input());
  return !finished();
}

void ScriptRunner::pad(Engine&, const ScriptCommand& c) {
  const auto& w = c.words;
  // The software controller is plugged in by the first pad command, so scripts without one leave
  // the system's devices alone. When the window does not read controllers, a reader is made here
  // to carry its events to the input.
  if (!pad_) {
    pad_ = std::make_unique<VirtualGamepad>();
    if (!pad_->attached()) fail(c, "no software controller could be plugged in");
    if (!windowReadsPads_) padReader_ = std::make_unique<Gamepads>(Gamepads::EventSource::Own);
  }
  if (w[1] == "axis") {
    double v = 0;
    if (!parseNumber(w[3], v)) return fail(c, "not a number: " + w[3]);
    pad_->setAxis(*padAxis(w[2]), static_cast<float>(v));
    return;
  }
  GamepadState::Button b = *padButton(w[2]);
  // Both down and tap press the button; only tap also lists it for release.
  pad_->setButton(b, w[1] != "up");
  if (w[1] == "tap") padTaps_.push_back(b);
}

// Looks an object up and reports it when it is missing, so callers just return on null without a
// second failure.
GameObject* ScriptRunner::object(Engine& engine, const ScriptCommand& c, const std::string& path) {
  GameObject* o = engine.find(path, true);
  if (!o) fail(c, "no object " + path);
  return o;
}

void ScriptRunner::startWait(Engine& engine, const ScriptCommand& c) {
  const auto& w = c.words;
  waiting_ = true;
  // Points into script_.commands, which the steps leave unchanged, so it still holds when a
  // timeout is reported frames later.
  waitCommand_ = &c;
  const Time& t = engine.time();
  double v = 0;
  if (w[1] == "frames") {
    parseNumber(w[2], v);
    waitKind_ = Wait::Frames;
    framesLeft_ = static_cast<int>(v) - 1;  // this frame counts as the first
  } else if (w[1] == "game") {
    parseNumber(w[2], v);
    waitKind_ = Wait::Game;
    gameUntil_ = t.time() + v;
  } else if (w[1] == "real") {
    parseNumber(w[2], v);
    waitKind_ = Wait::Real;
    realUntil_ = t.realtimeSinceStartup() + v;
  } else if (w[1] == "end") {
    waitKind_ = Wait::End;
    // Real seconds, like the 60 of the waits below, so a frozen game cannot stop the timeout from
    // coming. The script may give its own as the last word.
    double timeout = 600;
    if (w.size() > 2) parseNumber(w[2], timeout);
    deadline_ = t.realtimeSinceStartup() + timeout;
  } else {
    waitKind_ = w[1] == "log" ? Wait::Log : Wait::Active;
    waitPath_ = w[2];
    waitActive_ = w[1] == "active";
    double timeout = 60;
    if (w.size() > 3) parseNumber(w[3], timeout);
    deadline_ = t.realtimeSinceStartup() + timeout;
  }
}

// Calls the button directly, without a pointer position, so the test for a visible and enabled
// button has to be made here to keep a script from pressing what a player could not.
void ScriptRunner::click(Engine& engine, const ScriptCommand& c) {
  const auto& w = c.words;
  GameObject* o = object(engine, c, w[1]);
  if (!o) return;
  Button* b = o->getComponent<Button>();
  if (!b)
    fail(c, w[1] + " is not a button");
  else if (!o->activeInHierarchy() || !b->interactable)
    fail(c, w[1] + " cannot be clicked now");
  else
    b->click();
}

// A held control stays pressed until the script releases it; unlike a key tap with a time, nothing
// here lets go by itself.
void ScriptRunner::holdOrRelease(Engine& engine, const ScriptCommand& c) {
  const auto& w = c.words;
  GameObject* o = object(engine, c, w[1]);
  if (!o) return;
  HoldControl* h = o->getComponent<HoldControl>();
  if (!h)
    fail(c, w[1] + " is not a hold control");
  else if (w[0] == "hold")
    h->press();
  else
    h->release();
}

// `key tap` without a time presses and releases in the same step. With 0.5 as the fourth word the
// key stays down and is noted for releaseDueKeys, which lets go at the first frame at least 0.5 s
// of real time later.
void ScriptRunner::key(Engine& engine, const ScriptCommand& c) {
  const auto& w = c.words;
  Key k = keyFromName(w[2]);
  double hold = 0;
  if (w[1] == "tap" && w.size() > 3) parseNumber(w[3], hold);
  if (w[1] == "down" || w[1] == "tap") engine.input().pressKey(k);
  if (w[1] == "up" || (w[1] == "tap" && hold <= 0)) engine.input().releaseKey(k);
  if (w[1] == "tap" && hold > 0)
    heldKeys_.push_back({static_cast<int>(k), engine.time().realtimeSinceStartup() + hold});
}

void ScriptRunner::expectActive(Engine& engine, const ScriptCommand& c) {
  const auto& w = c.words;
  // Uses find and not object(), because a missing object is a valid answer here: it counts as
  // inactive.
  GameObject* o = engine.find(w[2], true);
  bool active = o && o->activeInHierarchy();
  if (active != (w[1] == "active")) fail(c, "expected " + w[2] + " to be " + w[1]);
}

void ScriptRunner::expectLog(Engine&, const ScriptCommand& c) {
  const auto& w = c.words;
  // One comparison serves both forms: log fails when the text is not found, nolog when it is.
  if (logContains(w[2]) != (w[1] == "log"))
    fail(c, std::string(w[1] == "log" ? "no" : "a") + " log line contains \"" + w[2] + "\"");
}

void ScriptRunner::expectNoPref(Engine& engine, const ScriptCommand& c) {
  if (engine.prefs().hasKey(c.words[2])) fail(c, "stored key " + c.words[2] + " is present");
}

void ScriptRunner::expectInteractable(Engine& engine, const ScriptCommand& c) {
  const auto& w = c.words;
  GameObject* o = object(engine, c, w[2]);
  if (!o) return;
  Button* b = o->getComponent<Button>();
  // A button on a hidden object counts as not interactable, even if its own flag is set.
  bool can = b && b->interactable && o->activeInHierarchy();
  if (!b)
    fail(c, w[2] + " is not a button");
  else if (can != (w[1] == "interactable"))
    fail(c, "expected " + w[2] + " to be " + w[1]);
}

void ScriptRunner::expectText(Engine& engine, const ScriptCommand& c) {
  const auto& w = c.words;
  GameObject* o = object(engine, c, w[2]);
  if (!o) return;
  Text* t = o->getComponent<Text>();
  if (!t)
    fail(c, w[2] + " has no text");
  else if (t->text != w[3])
    fail(c, "expected text \"" + w[3] + "\" in " + w[2] + ", found \"" + t->text + "\"");
}

void ScriptRunner::expectNumber(Engine& engine, const ScriptCommand& c) {
  const auto& w = c.words;
  double want = 0;
  if (!parseNumber(w[3], want)) {
    fail(c, "not a number: " + w[3]);
    return;
  }
  std::optional<float> found;
  // "listener" names the overall volume and not an object, but only for volume; with slider it is
  // looked up like any other path.
  if (w[1] == "volume" && w[2] == "listener") {
    found = AudioListener::volume(engine);
  } else if (GameObject* o = object(engine, c, w[2])) {
    if (w[1] == "slider") {
      if (Slider* s = o->getComponent<Slider>()) found = s->value();
    } else if (AudioSource* a = o->getComponent<AudioSource>()) {
      found = a->volume;
    }
    // Reached only when the object exists; a missing one was already reported by object(), so
    // there is one failure and not two.
    if (!found) fail(c, w[2] + " has no " + (w[1] == "slider" ? "slider" : "sound source"));
  }
  // The stored value is a float, so 0.3 comes back slightly off. The margin accepts that, while
  // 0.302 against 0.3 still fails.
  if (found && std::abs(*found - want) > 1e-3)
    fail(c, "expected " + w[1] + " " + w[3] + " at " + w[2] + ", found " + std::to_string(*found));
}

void ScriptRunner::slide(Engine& engine, const ScriptCommand& c) {
  const auto& w = c.words;
  GameObject* o = object(engine, c, w[1]);
  if (!o) return;
  Slider* s = o->getComponent<Slider>();
  double v = 0;
  if (!s)
    fail(c, w[1] + " is not a slider");
  else if (!o->activeInHierarchy() || !s->interactable)
    fail(c, w[1] + " cannot be moved now");
  else if (!parseNumber(w[2], v))
    fail(c, "not a number: " + w[2]);
  else
    s->setValue(static_cast<float>(v));
}

void ScriptRunner::expectPref(Engine& engine, const ScriptCommand& c) {
  const auto& w = c.words;
  Prefs& p = engine.prefs();
  const std::string& kind = w[2];
  const std::string& key = w[3];
  // Checked first, because the reads below fall back to 0 or an empty string and would let an
  // absent key pass for a stored one.
  if (!p.hasKey(key)) {
    fail(c, "stored key " + key + " is absent");
    return;
  }
  std::string found;
  if (kind == "int")
    found = std::to_string(p.getInt(key, 0));
  else if (kind == "float")
    found = std::to_string(p.getFloat(key, 0));
  else
    found = p.getString(key, "");
  bool same = found == w[4];
  double a = 0, b = 0;
  // to_string writes a float with six decimals, so a stored 0.5 reads "0.500000" and differs from
  // "0.5" as text. Only then are the two compared as numbers, within 1e-4.
  if (!same && kind == "float" && parseNumber(found, a) && parseNumber(w[4], b))
    same = std::abs(a - b) < 1e-4;
  if (!same) fail(c, "expected " + key + " = " + w[4] + ", found " + found);
}

void ScriptRunner::setPref(Engine& engine, const ScriptCommand& c) {
  const auto& w = c.words;
  Prefs& p = engine.prefs();
  double v = 0;
  // Comes before the number test, since a string value may be any text.
  if (w[2] == "string")
    p.setString(w[3], w[4]);
  else if (!parseNumber(w[4], v))
    fail(c, "not a number: " + w[4]);
  else if (w[2] == "int")
    p.setInt(w[3], scriptInt(w[4]).value_or(0));  // the range was checked when read
  else
    p.setFloat(w[3], static_cast<float>(v));
}

void ScriptRunner::screenshot(Engine&, const ScriptCommand& c) {
  // A runner made without a screenshot function fails the command instead of skipping it.
  if (!screenshot_ || !screenshot_(c.words[1])) fail(c, "could not take screenshot " + c.words[1]);
}

void ScriptRunner::logText(Engine&, const ScriptCommand& c) {
  log("script: " + c.words[1]);
}

// Every command: its name, the second word when that picks the form, the words it needs at
// least (its own included) and the step that runs it.
struct ScriptRunner::Form {
  const char* name;
  const char* sub;  // nullptr: any second word
  int words;
  // Every step has this one signature, which lets run call whichever the table names; steps that
  // need no engine leave the parameter unnamed.
  void (ScriptRunner::*step)(Engine&, const ScriptCommand&);
};

// Finds the table row for a command; `words` must not be empty. The parser and run both go through
// it, so a new command needs just a row and a step, plus any check of its words in parseScript.
const ScriptRunner::Form* ScriptRunner::formOf(const std::vector<std::string>& words) {
  using R = ScriptRunner;
  static const Form kForms[] = {
      {"wait", "end", 2, &R::startWait},
      {"wait", "frames", 3, &R::startWait},
      {"wait", "game", 3, &R::startWait},
      {"wait", "real", 3, &R::startWait},
      {"wait", "active", 3, &R::startWait},
      {"wait", "inactive", 3, &R::startWait},
      {"wait", "log", 3, &R::startWait},
      {"click", nullptr, 2, &R::click},
      {"hold", nullptr, 2, &R::holdOrRelease},
      {"release", nullptr, 2, &R::holdOrRelease},
      {"slide", nullptr, 3, &R::slide},
      {"key", "down", 3, &R::key},
      {"key", "up", 3, &R::key},
      {"key", "tap", 3, &R::key},
      {"pad", "down", 3, &R::pad},
      {"pad", "up", 3, &R::pad},
      {"pad", "tap", 3, &R::pad},
      {"pad", "axis", 4, &R::pad},
      {"expect", "active", 3, &R::expectActive},
      {"expect", "inactive", 3, &R::expectActive},
      {"expect", "interactable", 3, &R::expectInteractable},
      {"expect", "notinteractable", 3, &R::expectInteractable},
      {"expect", "log", 3, &R::expectLog},
      {"expect", "nolog", 3, &R::expectLog},
      {"expect", "nopref", 3, &R::expectNoPref},
      {"expect", "text", 4, &R::expectText},
      {"expect", "slider", 4, &R::expectNumber},
      {"expect", "volume", 4, &R::expectNumber},
      {"expect", "pref", 5, &R::expectPref},
      {"set", "pref", 5, &R::setPref},
      {"screenshot", nullptr, 2, &R::screenshot},
      {"log", nullptr, 2, &R::logText},
  };
  // A form with a second word matches only if that word is there: a bare `wait` finds no row and
  // is reported as unknown, while `wait frames` finds its row and is reported as lacking an
  // argument.
  for (const Form& f : kForms)
    if (words[0] == f.name && (!f.sub || (words.size() > 1 && words[1] == f.sub))) return &f;
  return nullptr;
}

// -1 tells an unknown command from a known one that is too short. The count is a minimum, which
// leaves room for optional words such as a timeout.
int ScriptRunner::wordsNeeded(const std::vector<std::string>& words) {
  const Form* f = formOf(words);
  return f ? f->words : -1;
}

void ScriptRunner::run(Engine& engine, const ScriptCommand& c) {
  // The parser only lets known commands through.
  if (const Form* f = formOf(c.words)) (this->*f->step)(engine, c);
}

}  // namespace dl
