// The key rider (key_rider.h) in a real window on a private X server: its keys are real key
// events, pressed and released through the X server's test extension by xdotool, which the
// window reads like a person's keyboard. The frames take the real time they take, so the ride is
// not the headless one; it must still finish racing levels 1-3 and mega-ramp level 1. Skipped
// when Xvfb or xdotool is not installed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/presentation.h"
#include "e2e/key_rider.h"
#include "e2e/ride_support.h"
#include "support/xvfb_server.h"

extern char** environ;

namespace dl::test {
namespace {

const char* xKeyName(Key key) {
  switch (key) {
    case Key::UpArrow:
      return "Up";
    case Key::DownArrow:
      return "Down";
    case Key::LeftArrow:
      return "Left";
    case Key::RightArrow:
      return "Right";
    default:
      return nullptr;
  }
}

class KeyRideInAWindow : public GameRun, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    if (builtWithSanitizer()) GTEST_SKIP() << "real-window runs are timed for the plain build";
    xdotool_ = XvfbServer::findProgram("xdotool");
    if (XvfbServer::findProgram().empty() || xdotool_.empty())
      GTEST_SKIP() << "Xvfb or xdotool is not installed";
    // One X server for the whole process: the engine keeps its display open once it has made a
    // window, so every ride's window opens on the same server.
    static std::string error;
    static const std::unique_ptr<XvfbServer> server =
        XvfbServer::start(XvfbServer::findProgram(), error, 180);
    ASSERT_NE(server, nullptr) << error;
    setenv("DISPLAY", server->display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    view_.reset();
    GameRun::TearDown();
    reap(true);
  }

  // xdotool with `args`, not waited for (a key goes down while the frame goes on); `wait`: run
  // to its end.
  void xdotool(std::vector<std::string> args, bool wait = false) {
    args.insert(args.begin(), xdotool_);
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, xdotool_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return;
    if (wait)
      waitpid(pid, nullptr, 0);
    else
      running_.push_back(pid);
    reap(false);
  }
  void reap(bool all) {
    std::erase_if(running_, [&](pid_t p) { return waitpid(p, nullptr, all ? 0 : WNOHANG) != 0; });
  }

  // Opens the window and gives it the keyboard.
  bool openWindow() {
    AppOptions o;
    o.width = 640;
    o.height = 360;
    view_ = makeWindowPresentation(engine(), o);
    if (!view_) return false;
    xdotool({"search", "--sync", "--onlyvisible", "--name", "^Dirtline$", "windowfocus", "--sync"},
            true);
    return true;
  }
  // Frames of the real time they take until `done` holds or `seconds` of it have passed.
  template <class Done>
  bool rideUntil(Done done, double seconds) {
    const double end = engine().time().realtimeSinceStartup() + seconds;
    while (engine().time().realtimeSinceStartup() < end) {
      if (done()) return true;
      if (!view_->beginFrame(engine())) return false;
      engine().step(view_->frameTime());
      view_->endFrame(engine());
    }
    return done();
  }

  std::unique_ptr<Presentation> view_;
  std::string xdotool_;
  std::vector<pid_t> running_;
};

TEST_P(KeyRideInAWindow, RealKeyEventsFinishTheLevel) {
  auto [mode, level] = GetParam();
  TapLog log;
  KeyPress press = [this](Key key, bool down) {
    if (const char* name = xKeyName(key)) xdotool({down ? "keydown" : "keyup", name});
  };
  ASSERT_TRUE(openWindow());
  startRideWith(mode, level, keyRider(log, press));
  int frames = 0;
  const bool finished = rideUntil(
      [&] {
        ++frames;
        return active("RideCanvas/LevelComplete");
      },
      300.0);
  const double seconds = engine().time().realtimeSinceStartup();
  std::printf(
      "[figure] mode %d level %d by real keys in a window: finished %d, %d taps, slowest "
      "response %.2f s, %d unanswered, %.0f frames a second\n",
      mode, level, finished ? 1 : 0, log.taps, log.slowestResponse, log.unanswered,
      frames / std::max(seconds, 1e-3));
  EXPECT_TRUE(finished) << "the ride was not completed";
  EXPECT_FALSE(active("RideCanvas/FailDialog"));
  EXPECT_GE(log.taps, 3);
}

INSTANTIATE_TEST_SUITE_P(RacingAndMegaRamp, KeyRideInAWindow,
                         ::testing::Values(std::pair{0, 1}, std::pair{0, 2}, std::pair{0, 3},
                                           std::pair{1, 1}),
                         [](const auto& info) {
                           return "mode" + std::to_string(info.param.first) + "_level" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace dl::test
