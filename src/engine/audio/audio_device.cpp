#include "engine/audio/audio_device.h"

#include <SDL.h>

#include "engine/audio/mixer_core.h"

namespace dl {
namespace {

void mixCallback(void* user, Uint8* stream, int bytes) {
  const int frames = bytes / int(sizeof(float) * kMixChannels);
  static_cast<MixerCore*>(user)->render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(MixerCore& core, const AudioDeviceOptions& options,
                                               std::string& error) {
  // The hint only counts if the audio subsystem is not running yet.
  if (!options.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = kMixChannels;
  want.samples = Uint16(options.bufferFrames);
  want.callback = mixCallback;
  want.userdata = &core;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the card wants, the callback always gets our
  // format.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioDevice> device(new AudioDevice());
  device->id_ = id;
  const char* driver = SDL_GetCurrentAudioDriver();
  device->driver_ = driver ? driver : "";
  return device;
}

void AudioDevice::start() {
  SDL_PauseAudioDevice(id_, 0);
}

AudioDevice::~AudioDevice() {
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace dl
