#include "engine/platform/desktop_device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/gamepads.h"

extern char** environ;

namespace dl {
namespace {

constexpr int kVibrationMs = 400;

}  // namespace

int readSystemMemoryMB() {
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0)
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string key;
    long long kb = 0;
    if (fields >> key >> kb && key == "MemTotal:") return static_cast<int>(kb / 1024);
  }
  return 0;
}

DesktopDevice::DesktopDevice(std::weak_ptr<Gamepads> gamepads)
    : gamepads_(std::move(gamepads)), memoryMB_(readSystemMemoryMB()) {}

DesktopDevice::~DesktopDevice() {
  reapFinished();  // openers still running are left to finish on their own
}

void DesktopDevice::vibrate() {
  if (auto pads = gamepads_.lock()) pads->rumble(kVibrationMs);
}

void DesktopDevice::rumble(float strength, float seconds) {
  if (auto pads = gamepads_.lock()) pads->rumble(static_cast<int>(seconds * 1000.0f), strength);
}

void DesktopDevice::setSleepTimeout(int seconds) {
  sleepTimeout_ = seconds;
  // The desktop has no per-app timeout: "never sleep" holds the screensaver off, anything else
  // gives the choice back to the desktop's own setting.
  if (seconds < 0)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

bool DesktopDevice::openUrl(const std::string& url) {
  reapFinished();
  if (!isOpenableUrl(url)) {
    logWarning("refused to open link: " + escapedForLog(url));
    return false;
  }
  if (opener_.empty()) return false;
  std::vector<std::string> args = opener_;
  args.push_back(url);
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The link is one argument of its own: nothing in it is read by a shell.
  int err = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (err != 0) {
    logWarning("could not start " + opener_.front() + " for a link: " + std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void DesktopDevice::reapFinished() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

int DesktopDevice::waitForOpeners() {
  int ok = 0;
  for (pid_t pid : children_) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++ok;
  }
  children_.clear();
  return ok;
}

}  // namespace dl
