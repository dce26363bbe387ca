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
  // Opens the default output, paused: nothing calls core.render() until start(). Returns null
  // and fills `error` when there is no usable sound card. Any one thread at a time.
  static std::unique_ptr<AudioDevice> open(MixerCore& core, const AudioDeviceOptions& options,
                                           std::string& error);
  // Stops the callback and waits until a running one has returned. Main thread.
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Starts calling core.render() on the audio thread. Main thread: from here on the audio
  // thread is the mixing side.
  void start();
  const std::string& driverName() const { return driver_; }

 private:
  AudioDevice() = default;
  unsigned id_ = 0;
  std::string driver_;
};

}  // namespace dl
