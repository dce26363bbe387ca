/*
 * Keeps a fixed table of voice slots and turns it into snapshots for the mixing core. Starting or
 * stopping a voice only edits the table; publishing reads the sources' current settings, frees
 * finished slots and hands the result over. Once a sound card runs, its audio thread does the
 * mixing, and until then the calling thread does. Snapshots hold raw clip pointers, so a freed
 * slot's clip waits in a retired list until the core has moved past the snapshots that may use it.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/mix_recorder.h"
#include "engine/audio/mixer_core.h"
#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace dl {

AudioMixer::AudioMixer(Engine& engine)
    : engine_(engine), core_(std::make_unique<MixerCore>()), slots_(kMaxVoices) {}

AudioMixer::~AudioMixer() {
  // Must precede closing: without a device, stopRecording would take the offline path and mix the
  // whole elapsed time again on top of what the audio thread recorded.
  stopRecording();
  closeDevice();
}

bool AudioMixer::openDevice(const AudioDeviceOptions& options) {
  if (pendingDevice_.valid()) return waitForDevice();
  if (device_) return true;
  // Runs while device_ is still null, so this thread takes the snapshot itself and the first
  // callback finds current state.
  publish();
  std::string error;
  device_ = AudioDevice::open(*core_, options, error);
  if (!device_) {
    logWarning("audio: no sound card (" + error + "), running silent");
    return false;
  }
  device_->start();
  log("audio: sound card open through " + device_->driverName());
  return true;
}

void AudioMixer::openDeviceInBackground(const AudioDeviceOptions& options) {
  if (device_ || pendingDevice_.valid()) return;
  publish();
  MixerCore* core = core_.get();
  // The task only opens the device, which stays paused; waitForDevice starts it on the thread that
  // owns the slots. The task uses the core through a raw pointer, so the core must outlive it.
  pendingDevice_ = std::async(std::launch::async, [core, options] {
    std::string error;
    auto device = AudioDevice::open(*core, options, error);
    if (!device) logWarning("audio: no sound card (" + error + "), running silent");
    return device;
  });
}

bool AudioMixer::waitForDevice() {
  if (pendingDevice_.valid()) {
    publish();  // the last state this thread mixes itself
    // Blocks until the open attempt ends and leaves the future invalid, which is how the other
    // methods see that nothing is pending.
    device_ = pendingDevice_.get();
    if (device_) {
      device_->start();
      log("audio: sound card open through " + device_->driverName());
    }
  }
  return device_ != nullptr;
}

void AudioMixer::render() {
  publish();
  // The zero wait only polls, so a slow sound card does not hold up the frame.
  if (pendingDevice_.valid() &&
      pendingDevice_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    waitForDevice();
  if (recorder_) {
    if (!device_ && !pendingDevice_.valid()) mixForRecording();
    recorder_->drain();
  }
}

bool AudioMixer::startRecording(const std::filesystem::path& file) {
  stopRecording();
  std::string error;
  recorder_ = MixRecorder::create(file, error);
  if (!recorder_) {
    log("audio: no recording (" + error + ")");
    return false;
  }
  recordingStart_ = timeOf(engine_).realtimeSinceStartup();
  recordedOffline_ = 0;
  core_->setRecorder(recorder_.get());
  log("audio: recording to " + file.string());
  return true;
}

bool AudioMixer::stopRecording() {
  if (!recorder_) return true;
  // Mixes the stretch since the last frame while the recorder is still attached, so the end of an
  // offline recording is not cut off.
  if (!device_ && !pendingDevice_.valid()) mixForRecording();
  core_->setRecorder(nullptr);
  const bool ok = recorder_->finish();
  if (!ok) logError("audio: could not complete the recording " + recorder_->file().string());
  if (recorder_->framesDropped() > 0)
    log("audio: the recording lost " + std::to_string(recorder_->framesDropped()) + " frames");
  // The move leaves recorder_ null, so a second stop returns true at once, and the recorder object
  // outlives this call.
  finishedRecorders_.push_back(std::move(recorder_));
  return ok;
}

void AudioMixer::mixForRecording() {
  // As many frames as the sound card would have played since the recording began.
  const double elapsed = timeOf(engine_).realtimeSinceStartup() - recordingStart_;
  // Counted from the start of the recording rather than per frame, so rounding does not build up:
  // 0.5 s at 44.1 kHz is 22050 frames. If 20000 are done, the loop mixes 1024, 1024 and 2.
  const uint64_t due = uint64_t(std::llround(std::max(elapsed, 0.0) * kMixRate));
  constexpr int kChunk = 1024;
  offlineBuffer_.resize(size_t(kChunk) * kMixChannels);
  while (recordedOffline_ < due) {
    const int frames = int(std::min<uint64_t>(due - recordedOffline_, kChunk));
    renderOffline(offlineBuffer_.data(), frames);
    recordedOffline_ += uint64_t(frames);
    // Draining after each chunk keeps a long gap between frames from piling up in the recorder.
    recorder_->drain();
  }
}

void AudioMixer::closeDevice() {
  // Joins a pending open first, so that no task is left using the core.
  waitForDevice();
  device_.reset();
}

bool AudioMixer::renderOffline(float* out, int frames) {
  // With a device the audio thread is the mixing side, and two threads must not render at once.
  // The buffer is then left unwritten.
  if (device_) return false;
  publish();
  core_->render(out, frames);
  releaseRetired();
  return true;
}

uint64_t AudioMixer::framesMixed() const {
  return core_->framesMixed();
}

void AudioMixer::setListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

VoiceHandle AudioMixer::startVoice(AudioSource& owner, AudioClipPtr clip, bool oneShot,
                                   float volumeScale) {
  if (!clip) return {};
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.used; });
  if (free == slots_.end()) {
    // Full: the oldest one-shot makes room (generations only grow). A source's own clip is
    // never cut off for another sound.
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
      if (it->oneShot && (free == slots_.end() || it->generation < free->generation)) free = it;
    // Each slot holds a source's own clip, so the new sound gives way and the caller gets an empty
    // handle.
    if (free == slots_.end()) {
      log("audio: all " + std::to_string(kMaxVoices) + " voices busy, " + clip->name + " dropped");
      return {};
    }
    release(int(free - slots_.begin()));
  }
  if (nextGeneration_ == 0) ++nextGeneration_;  // 0 is never a live generation
  Slot& s = *free;
  s.clip = std::move(clip);
  s.owner = Ref<AudioSource>(owner);
  s.generation = nextGeneration_++;
  s.used = true;
  s.oneShot = oneShot;
  s.volumeScale = std::max(volumeScale, 0.0f);
  return {int(free - slots_.begin()), s.generation};
}

bool AudioMixer::slotLive(const Slot& slot, int index) const {
  if (!slot.used) return false;
  const AudioSource* owner = slot.owner.get();
  if (!owner) return false;
  // A source's own clip plays only while the source still holds it; a one-shot plays out.
  if (!slot.oneShot && owner->clip != slot.clip) return false;
  VoiceStatus st = core_->status(index);
  // The end mark counts only for this slot's generation. If generation 8 reuses a slot whose
  // status still reports 7 as ended, the new voice stays alive.
  return !(st.generation == slot.generation && st.ended);
}

void AudioMixer::release(int index) {
  Slot& s = slots_[index];
  // Tags the clip with the next snapshot's sequence, the first that no longer refers to it.
  retired_.push_back({core_->nextSequence(), std::move(s.clip)});
  s.clip.reset();
  s.owner.reset();
  s.used = false;
}

void AudioMixer::releaseRetired() {
  const uint64_t consumed = core_->consumedSequence();
  // A clip tagged 12 is kept while the core has consumed up to 11, and let go once it reports 12.
  std::erase_if(retired_, [consumed](const Retired& r) { return r.sequence <= consumed; });
}

void AudioMixer::stopVoice(VoiceHandle voice) {
  if (!voice.valid()) return;
  Slot& s = slots_[voice.slot];
  // A slot may have been reused since the handle was given out; the generation test keeps an old
  // handle from stopping the newer sound.
  if (s.used && s.generation == voice.generation) release(voice.slot);
}

void AudioMixer::stopVoicesOf(const AudioSource& owner) {
  for (int i = 0; i < kMaxVoices; ++i)
    if (slots_[i].used && slots_[i].owner.id() == owner.id()) release(i);
}

bool AudioMixer::isVoicePlaying(VoiceHandle voice) const {
  if (!voice.valid()) return false;
  const Slot& s = slots_[voice.slot];
  return s.generation == voice.generation && slotLive(s, voice.slot);
}

bool AudioMixer::anyOneShotPlaying(const AudioSource& owner) const {
  for (int i = 0; i < kMaxVoices; ++i) {
    const Slot& s = slots_[i];
    if (s.used && s.oneShot && s.owner.id() == owner.id() && slotLive(s, i)) return true;
  }
  return false;
}

float AudioMixer::voiceTime(VoiceHandle voice) const {
  if (!isVoicePlaying(voice)) return 0.0f;
  const Slot& s = slots_[voice.slot];
  VoiceStatus st = core_->status(voice.slot);
  if (st.generation != s.generation) return 0.0f;  // not picked up by the mixing side yet
  // The position is in clip frames, so it is divided by the clip's own rate: frame 11025 of a
  // 22050 Hz clip is 0.5 s.
  return float(st.frame) / float(s.clip->sampleRate);
}

int AudioMixer::voicesInUse() const {
  // Voices that have ended still count until the next publish frees their slots.
  return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

void AudioMixer::publish() {
  MixSnapshot& snap = core_->draft();
  const float listener = listeners_ > 0 ? listenerVolume_ : 0.0f;
  for (int i = 0; i < kMaxVoices; ++i) {
    Slot& s = slots_[i];
    VoiceParams& p = snap.voices[i];
    // Releasing clears the used mark, so the next test blanks the voice. Past this point the owner
    // is known to exist and can be dereferenced.
    if (s.used && !slotLive(s, i)) release(i);
    if (!s.used) {
      p = VoiceParams{};
      continue;
    }
    const AudioSource& src = *s.owner.get();
    // Silence is a gain of 0, not a stopped voice: the step below is still set, so a muted sound
    // keeps its place in time.
    const bool silent = src.mute || (heard_ && !heard_(src));
    const float gain =
        silent ? 0.0f : std::clamp(src.volume, 0.0f, 1.0f) * s.volumeScale * listener;
    const float pitch = std::clamp(src.pitch, 0.0f, kMaxPitch);
    p.clip = s.clip.get();
    p.generation = s.generation;
    p.gainLeft = gain;
    p.gainRight = gain;
    // Clip frames to advance per output frame: a 22050 Hz clip at pitch 1 steps by 0.5 at 44.1
    // kHz. Pitch 0 holds the voice where it is.
    p.step = pitch * float(s.clip->sampleRate) / float(kMixRate);
    p.loop = !s.oneShot && src.loop;
  }
  core_->publish();
  // Headless, this thread is the mixing side: take the snapshot at once (mixing nothing), so
  // stopped clips can be let go.
  if (!device_) core_->render(nullptr, 0);  // a device still opening is paused
  releaseRetired();
}

}  // namespace dl
