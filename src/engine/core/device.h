#pragma once
// Facts and services of the device the game runs on. The desktop implementation lives in
// engine/platform; HeadlessDevice serves tests and headless runs.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/wall_clock.h"

namespace dl {

class Device {
 public:
  virtual ~Device() = default;
  virtual int systemMemoryMB() const = 0;
  virtual void vibrate() = 0;
  virtual void setSleepTimeout(int seconds) = 0;  // negative: never sleep
  // Opens an http or https link in the desktop's browser; anything else is refused (false).
  virtual bool openUrl(const std::string& url) = 0;
  virtual void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // A rumble of the game controllers that have one: `strength` 0..1 for `seconds`; nothing
  // without one.
  virtual void rumble(float strength, float seconds) {
    (void)strength;
    (void)seconds;
  }

  // The window as the game sees it. The desktop's event pump keeps these in step with the
  // real window; headless runs keep what the game or a test set.
  // False while another window has the keyboard or the window is minimised.
  bool appFocused() const { return appFocused_; }
  void setAppFocused(bool focused) { appFocused_ = focused; }
  // The mouse cursor over the window (hidden while riding with keys).
  bool cursorHidden() const { return cursorHidden_; }
  void setCursorHidden(bool hidden) { cursorHidden_ = hidden; }
  // Full screen: asked for by the game, carried out by the window at its next event pump.
  bool fullscreen() const { return fullscreen_; }
  void requestFullscreen(bool on) { fullscreenRequest_ = on ? 1 : 0; }
  // For the window: the request not yet carried out (-1: none), and what it now is.
  int takeFullscreenRequest() { return std::exchange(fullscreenRequest_, -1); }
  void reportFullscreen(bool on) { fullscreen_ = on; }

  // The wall clock: the system's unless replaced (tests and --now put a manual one in).
  WallClock& wallClock() const { return *wallClock_; }
  void setWallClock(std::unique_ptr<WallClock> clock) {
    if (clock) wallClock_ = std::move(clock);
  }

  // Random integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int randomRange(int minInclusive, int maxExclusive);
  float randomRange(float minInclusive, float maxInclusive);
  float randomValue() { return randomRange(0.0f, 1.0f); }
  void seedRandom(uint64_t seed) { rng_.seed(seed); }

 private:
  std::mt19937_64 rng_{20261223};
  bool quitRequested_ = false;
  bool appFocused_ = true;
  bool cursorHidden_ = false;
  bool fullscreen_ = false;
  int fullscreenRequest_ = -1;
  std::unique_ptr<WallClock> wallClock_ = std::make_unique<SystemWallClock>();
};

// True for well-formed http:// or https:// links in valid UTF-8 without spaces, control
// characters or right-to-left marks and overrides.
bool isOpenableUrl(const std::string& url);
// `text` with every byte outside printable ASCII (and the backslash) written as \xNN, so a link
// or name from outside can never split or disguise a log line.
std::string escapedForLog(const std::string& text);

class HeadlessDevice final : public Device {
 public:
  explicit HeadlessDevice(int memoryMB = 4096) : memoryMB_(memoryMB) {}
  int systemMemoryMB() const override { return memoryMB_; }
  void setSystemMemoryMB(int mb) { memoryMB_ = mb; }
  void vibrate() override { ++vibrations; }
  void rumble(float strength, float seconds) override { rumbles.push_back({strength, seconds}); }
  void setSleepTimeout(int seconds) override { sleepTimeout = seconds; }
  // Opens nothing: logs "opened link: " and the link, and keeps it in openedUrls.
  bool openUrl(const std::string& url) override;

  int vibrations = 0;
  struct Rumble {
    float strength, seconds;
  };
  std::vector<Rumble> rumbles;
  int sleepTimeout = 0;
  std::vector<std::string> openedUrls;

 private:
  int memoryMB_;
};

}  // namespace dl
