#pragma once
// The sound card: an SDL audio device (44.1 kHz, stereo, 32-bit float) whose callback runs the
// mixing core on SDL's audio thread. SDL stays inside audio_device.cpp.
#include <memory>
#include <string>

namespace dl {

class MixerCore;

struct AudioDeviceOptions {
  std::string driver;      // SDL audio driver, e.g. "dummy"; empty: SDL's own choice
  int bufferFrames = 512;  // frames per callback (about 12 ms)
};

class AudioDevice {
 public:
  // Opens the default output and starts calling core.render() on the audio thread. Returns null
  // and fills `error` when there is no usable sound card. Main thread.
  static std::unique_ptr<AudioDevice> open(MixerCore& core, const AudioDeviceOptions& options,
                                           std::string& error);
  // Stops the callback and waits until a running one has returned. Main thread.
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  const std::string& driverName() const { return driver_; }

 private:
  AudioDevice() = default;
  unsigned id_ = 0;
  std::string driver_;
};

}  // namespace dl
