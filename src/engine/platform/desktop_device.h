#pragma once
// The device facts and services of a desktop computer: memory from the system, vibration as a
// controller rumble (nothing without one), screen sleep as the screensaver, links through the
// desktop's opener (xdg-open) started with an argument vector, never a shell.
#include <sys/types.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/device.h"

namespace dl {

class Gamepads;

// Total memory of the machine in MB (sysconf, else /proc/meminfo); 0 when unknown.
int readSystemMemoryMB();

class DesktopDevice final : public Device {
 public:
  explicit DesktopDevice(std::weak_ptr<Gamepads> gamepads = {});
  ~DesktopDevice() override;

  int systemMemoryMB() const override { return memoryMB_; }
  void vibrate() override;
  void rumble(float strength, float seconds) override;
  void setSleepTimeout(int seconds) override;
  bool openUrl(const std::string& url) override;

  // The program and leading arguments the link is appended to; {"xdg-open"} by default.
  void setOpenerCommand(std::vector<std::string> command) { opener_ = std::move(command); }
  // Waits for every opener started so far; returns how many ended successfully.
  int waitForOpeners();
  int sleepTimeout() const { return sleepTimeout_; }

 private:
  void reapFinished();

  std::weak_ptr<Gamepads> gamepads_;
  int memoryMB_;
  int sleepTimeout_ = 0;
  std::vector<std::string> opener_{"xdg-open"};
  std::vector<pid_t> children_;
};

}  // namespace dl
