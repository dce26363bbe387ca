// The program in a real window on a private X server, driven from outside the way a desktop
// does it: another window taking the keyboard pauses the ride on the first frame after the game
// hears of it, and F12 (a real key event) writes a PNG of the ride into the pictures folder.
// Skipped when Xvfb, xdotool or xmessage (x11-utils) is not installed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/xvfb_server.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A program started with `env` added to this process's environment; its standard error (and
// output, with `out`) read line by line, each line waited for at most `timeoutMs`.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env,
        bool captureOut = false) {
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, p[1], captureOut ? 1 : 2);
    if (!captureOut) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> vars = env;
    for (char** e = environ; *e; ++e) {
      std::string v = *e, name = v.substr(0, v.find('='));
      bool overridden = false;
      for (const std::string& mine : env)
        overridden |= mine.substr(0, mine.find('=')) == name;
      if (!overridden) vars.push_back(v);
    }
    std::vector<std::string> argv = args;
    auto pointers = [](std::vector<std::string>& v) {
      std::vector<char*> out;
      for (std::string& s : v)
        out.push_back(s.data());
      out.push_back(nullptr);
      return out;
    };
    std::vector<char*> a = pointers(argv), e = pointers(vars);
    if (posix_spawn(&pid_, a[0], &actions, nullptr, a.data(), e.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(p[1]);
    fd_ = p[0];
  }
  ~Child() {
    if (fd_ >= 0) close(fd_);
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

  // The next line, or false at the end of the output or after `timeoutMs` without one.
  bool line(std::string& out, int timeoutMs = 120000) {
    out.clear();
    for (;;) {
      size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        out = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return false;
      char chunk[4096];
      ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  // Reads lines until one contains `text`; every line read is kept in `seen`.
  bool waitFor(const std::string& text, std::vector<std::string>& seen) {
    std::string l;
    while (line(l)) {
      seen.push_back(l);
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool reaped_ = false;
  std::string buffer_;
};

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (dl::test::builtWithSanitizer())
      GTEST_SKIP() << "real-window runs are timed for the plain build";
    for (const char* tool : {"Xvfb", "xdotool", "xmessage"})
      if (dl::test::XvfbServer::findProgram(tool).empty())
        GTEST_SKIP() << tool << " is not installed";
    std::string error;
    server_ = dl::test::XvfbServer::start(dl::test::XvfbServer::findProgram(), error, 140);
    ASSERT_NE(server_, nullptr) << error;
    dir_ = fs::temp_directory_path() / ("dirtline-window-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "pictures");
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    server_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::vector<std::string> env() const {
    return {"DISPLAY=" + server_->display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
            "XDG_PICTURES_DIR=" + (dir_ / "pictures").string(),
            "XDG_STATE_HOME=" + (dir_ / "state").string()};
  }
  // xdotool with `args`; its first line of output (a window id for a search).
  std::string xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), dl::test::XvfbServer::findProgram("xdotool"));
    Child tool(args, env(), true);
    std::string out;
    tool.line(out, 30000);
    EXPECT_EQ(tool.wait(), 0) << "xdotool " << args[1] << " failed";
    return out;
  }

  std::unique_ptr<dl::test::XvfbServer> server_;
  fs::path dir_;
};

TEST_F(RealWindow, AnotherWindowTakingTheKeyboardPausesTheRideAndF12SavesAPictureOfIt) {
  const fs::path script = dir_ / "window.script";
  std::ofstream(script) << "wait active RideCanvas/Controls 120\n"
                           "log \"riding\"\n"
                           "wait log \"window: lost the keyboard\" 60\n"
                           "wait frames 1\n"
                           "expect active RideCanvas/PauseDialog\n"
                           "log \"paused\"\n"
                           "wait log \"window: has the keyboard again\" 60\n"
                           "click RideCanvas/PauseDialog/Panel/Resume\n"
                           "wait real 1.5\n"
                           "log \"picture\"\n"
                           "wait log \"screenshot: \" 60\n";
  Child game(
      {DIRTLINE_BINARY_DIR "/src/dirtline", "--ride", "0", "1", "--autoplay", "--verbose", "--ads",
       "nofill", "--data-dir", (dir_ / "data").string(), "--script", script.string()},
      env());
  ASSERT_TRUE(game.started());
  std::vector<std::string> seen;
  auto log = [&] {
    std::string all;
    for (const std::string& l : seen)
      all += l + "\n";
    return all;
  };
  ASSERT_TRUE(game.waitFor("script: riding", seen)) << log();

  // The game's window has the keyboard, then another program's window takes it.
  const std::string gameWindow =
      xdotool({"search", "--sync", "--onlyvisible", "--name", "^Dirtline$"});
  ASSERT_FALSE(gameWindow.empty());
  xdotool({"windowfocus", "--sync", gameWindow});
  Child other(
      {dl::test::XvfbServer::findProgram("xmessage"), "-title", "another window", "another window"},
      env());
  const std::string otherWindow =
      xdotool({"search", "--sync", "--onlyvisible", "--name", "^another window$"});
  ASSERT_FALSE(otherWindow.empty());
  xdotool({"windowfocus", "--sync", otherWindow});
  ASSERT_TRUE(game.waitFor("script: paused", seen)) << log();

  // Back to the game, resumed, and a real F12 press.
  xdotool({"windowfocus", "--sync", gameWindow});
  ASSERT_TRUE(game.waitFor("script: picture", seen)) << log();
  xdotool({"key", "F12"});
  ASSERT_TRUE(game.waitFor("screenshot: ", seen)) << log();
  const std::string shot = seen.back().substr(seen.back().find("screenshot: ") + 12);
  std::string rest;
  while (game.line(rest))
    seen.push_back(rest);
  EXPECT_EQ(game.wait(), 0) << log();

  // The picture: the window's size, in the pictures folder, and a ride on it (a sky above, more
  // than a handful of colours, nothing left black).
  EXPECT_EQ(fs::path(shot).parent_path(), dir_ / "pictures" / "dirtline");
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr) << shot << " is not a readable PNG";
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  std::set<uint32_t> colours;
  int black = 0;
  for (int y = 0; y < h; y += 8)
    for (int x = 0; x < w; x += 8) {
      const stbi_uc* p = pixels + (static_cast<size_t>(y) * w + x) * 4;
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      black += p[0] + p[1] + p[2] < 12;
    }
  const stbi_uc* sky = pixels + (static_cast<size_t>(h / 10) * w + w / 2) * 4;
  EXPECT_GT(sky[2], sky[0]) << "no sky at the top of the picture";
  EXPECT_GT(colours.size(), 200u);
  EXPECT_LT(black, (w / 8) * (h / 8) / 4);
  stbi_image_free(pixels);
}

}  // namespace
