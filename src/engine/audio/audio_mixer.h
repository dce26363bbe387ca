#pragma once
// The engine's audio system: voice slots for the sound sources, the listener volume, and the
// mixing core that turns them into stereo samples.
//
// Headless by default: until openDevice() succeeds nothing is mixed unless renderOffline() asks,
// so tests and headless runs hear nothing and advance no clip. openDevice() starts SDL's audio
// thread, which then mixes continuously.
//
// Threading contract: every public function here belongs to the main thread. Once per frame
// (render(), after the late frame step) the mixer writes the state of every voice - clip, gain,
// pitch, loop - into a snapshot and publishes it to the mixing side without locking; the mixing
// side reports positions and ends back through atomics. A clip stays referenced here until the
// mixing side has finished with the first snapshot that no longer contains it, so the audio
// thread never sees a clip freed and never frees one itself.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine_system.h"
#include "engine/core/object.h"

namespace dl {

class AudioSource;
class MixerCore;
class MixRecorder;

// A voice started for a source; stale once the slot is reused (generations differ).
struct VoiceHandle {
  int slot = -1;
  uint32_t generation = 0;
  bool valid() const { return slot >= 0; }
};

class AudioMixer : public EngineSystem {
 public:
  explicit AudioMixer(Engine& engine);
  ~AudioMixer() override;

  // --- output
  // Opens the sound card; false (and a log line) when none is available, the mixer stays
  // headless then.
  bool openDevice(const AudioDeviceOptions& options = {});
  // Opens the sound card on a background thread (a slow driver keeps the first frame waiting
  // otherwise); the frame's render step takes the device once it is open. Until then the mixer
  // is silent and voices keep their state.
  void openDeviceInBackground(const AudioDeviceOptions& options = {});
  // Waits for a background open to end and takes its device; true if a device is open.
  bool waitForDevice();
  void closeDevice();  // waits for a background open, then for the audio thread's callback
  bool deviceOpen() const { return device_ != nullptr; }
  // Mixes the next `frames` stereo frames into `out` (2 × frames floats) on the calling thread,
  // exactly as the audio thread would, after publishing the current state. Refused (false, out
  // untouched) while a device is open.
  bool renderOffline(float* out, int frames);
  // Stereo frames mixed so far, by the device or offline.
  uint64_t framesMixed() const;

  // --- recording
  // Writes everything the mixer sends out from now on into `file` (WAV, 32-bit float stereo).
  // While a sound card plays, its thread's frames are recorded; with none (headless, or no card
  // found) each frame's render step mixes here, at the pace of real frame time, what the card
  // would have played. False, with a log line, when the file cannot be written.
  bool startRecording(const std::filesystem::path& file);
  // Writes the rest and closes the file; false (and a log line) if it could not be completed.
  bool stopRecording();
  bool recording() const { return recorder_ != nullptr; }

  // --- listener
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float volume);  // clamped to 0..1
  // Hears only the sources `heard` accepts, every voice they start included; the others play on
  // silently. For recording one channel of the mix at a time. Empty: every source is heard.
  void setHeard(std::function<bool(const AudioSource&)> heard) { heard_ = std::move(heard); }
  // Enabled listeners; with none, everything is silent (clips still advance).
  int activeListeners() const { return listeners_; }
  void listenerEnabled(bool enabled) { listeners_ += enabled ? 1 : -1; }

  // --- voices (used by AudioSource)
  // Starts `clip` for `owner`. A one-shot ignores the source's loop flag and plays alongside
  // the source's other voices. When every slot is busy the oldest one-shot gives way; with no
  // one-shot to cut, the sound is dropped (invalid handle, a log line).
  VoiceHandle startVoice(AudioSource& owner, AudioClipPtr clip, bool oneShot, float volumeScale);
  void stopVoice(VoiceHandle voice);
  void stopVoicesOf(const AudioSource& owner);
  // Started, not stopped, and not run past the end of its (one-time) clip.
  bool isVoicePlaying(VoiceHandle voice) const;
  bool anyOneShotPlaying(const AudioSource& owner) const;
  float voiceTime(VoiceHandle voice) const;  // s into the clip
  int voicesInUse() const;
  // Clips still held for the mixing side after their voices were stopped.
  size_t clipsAwaitingRelease() const { return retired_.size(); }

  // Publishes every voice's state to the mixing side. Runs in render(); call it directly to make
  // changes audible before the frame ends.
  void publish();
  void render() override;

 private:
  struct Slot {
    AudioClipPtr clip;
    Ref<AudioSource> owner;
    uint32_t generation = 0;
    bool used = false;
    bool oneShot = false;
    float volumeScale = 1.0f;
  };
  struct Retired {
    uint64_t sequence;  // first snapshot without the clip
    AudioClipPtr clip;
  };

  bool slotLive(const Slot& slot, int index) const;
  void mixForRecording();
  void release(int index);
  void releaseRetired();

  Engine& engine_;
  std::unique_ptr<MixerCore> core_;
  std::unique_ptr<MixRecorder> recorder_;
  // Finished recordings, kept until the device is closed: its thread may still be handing the
  // last frames to one.
  std::vector<std::unique_ptr<MixRecorder>> finishedRecorders_;
  double recordingStart_ = 0.0;   // real time at startRecording()
  uint64_t recordedOffline_ = 0;  // frames mixed here for the recording
  std::vector<float> offlineBuffer_;
  std::unique_ptr<AudioDevice> device_;
  std::future<std::unique_ptr<AudioDevice>> pendingDevice_;
  std::vector<Slot> slots_;
  std::vector<Retired> retired_;
  uint32_t nextGeneration_ = 1;
  float listenerVolume_ = 1.0f;
  std::function<bool(const AudioSource&)> heard_;
  int listeners_ = 0;
};

}  // namespace dl
