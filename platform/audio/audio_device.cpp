#include "platform/audio/audio_device.h"

#ifndef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#endif

#include <algorithm>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "platform/audio/mixer.h"
#include "platform/core/log.h"

namespace plat {
namespace {
#ifndef __EMSCRIPTEN__
constexpr int kDeviceFrames = 1024;  // about 23 ms at 44.1 kHz
#endif
constexpr double kRingSeconds = 0.25;
#ifndef __EMSCRIPTEN__

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void Silent(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints on stderr (a machine without a sound card
// gets a screenful). SDL loads the library by name; loading it first and
// giving it a handler that drops them keeps the game's output to our one
// line. The library stays loaded, so SDL's copy is this one.
void QuietAlsa() {
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
    set(&Silent);
}
#else
void QuietAlsa() {}
#endif

void Callback(void* user, Uint8* stream, int bytes) {
  static_cast<AudioDevice*>(user)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                        bytes / static_cast<int>(sizeof(std::int16_t)));
}
#endif
}  // namespace

AudioDevice::AudioDevice(int sampleRate)
    : ring_(static_cast<std::size_t>(kRingSeconds * sampleRate) * Mixer::kChannels) {}

#ifdef __EMSCRIPTEN__
// Emscripten's SDL2 port is a download, which this build has not; the mixer
// runs the same in the browser, only with no device behind it.
std::unique_ptr<AudioDevice> AudioDevice::Open(int) {
  Log::Info("no audio device in the browser build yet; the game runs silently");
  return nullptr;
}

AudioDevice::~AudioDevice() = default;

void AudioDevice::SetPaused(bool) {}
#else
std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate) {
  // SDL's own messages stay out of the game's log.
  SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_LOG_PRIORITY_CRITICAL);
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no audio device (") + SDL_GetError() + "); the game runs silently");
    return nullptr;
  }
  std::unique_ptr<AudioDevice> d(new AudioDevice(sampleRate));
  SDL_AudioSpec want{}, have{};
  want.freq = sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = Mixer::kChannels;
  want.samples = kDeviceFrames;
  want.callback = Callback;
  want.userdata = d.get();
  // No changes allowed: SDL converts to whatever the card wants.
  d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d->device_ == 0) {
    Log::Warning(std::string("no audio device (") + SDL_GetError() + "); the game runs silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  d->prefill_ = static_cast<std::size_t>(2 * kDeviceFrames * Mixer::kChannels);
  SDL_PauseAudioDevice(d->device_, 0);
  Log::Info("audio device open: " + std::to_string(have.freq) + " Hz");
  return d;
}

AudioDevice::~AudioDevice() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioDevice::SetPaused(bool paused) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  ring_.Drain();
  waiting_ = true;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}
#endif

void AudioDevice::Write(const std::int16_t* samples, int frames) {
  // A full ring (the device fell behind) drops the newest: latency stays bounded.
  ring_.Push(samples, static_cast<std::size_t>(frames) * Mixer::kChannels);
}

void AudioDevice::Fill(std::int16_t* out, int samples) {
  std::size_t want = static_cast<std::size_t>(samples);
  if (waiting_ && ring_.Size() < std::min(prefill_, want + prefill_ / 2)) {
    std::memset(out, 0, want * sizeof(std::int16_t));
    return;
  }
  waiting_ = false;
  std::size_t got = ring_.Pop(out, want);
  if (got < want) {
    std::memset(out + got, 0, (want - got) * sizeof(std::int16_t));
    waiting_ = true;  // underrun: refill before sounding again
  }
}

}  // namespace plat
