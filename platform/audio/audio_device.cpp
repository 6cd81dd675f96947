#include "platform/audio/audio_device.h"

#ifndef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#else
#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>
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
namespace {

// Blocks of about 23 ms at 44.1 kHz; at most eight queued (under 0.2 s):
// past that the newest block is dropped and latency stays bounded.
constexpr std::size_t kBlockFrames = 1024;
constexpr int kMaxQueued = 8;
// Playing starts (again) once this many blocks wait, so a slow frame does
// not run the queue dry at once.
constexpr int kStartQueued = 3;

}  // namespace

// clang-format off
// Browsers start a page's audio suspended and resume it only inside the
// handler of a gesture: a touch's end, a click, a key. OpenAL's own resume
// listens to touchstart, which does not count as one.
EM_JS(void, brindle_audio_resume_on_gesture, (), {
  const ctx = AL.currentCtx && AL.currentCtx.audioCtx;
  if (!ctx) return;
  Module.audioContext = ctx;
  const resume = () => {
    if (ctx.state === "suspended") ctx.resume();
    if (ctx.state === "running")
      for (const e of ["pointerup", "touchend", "mousedown", "keydown"])
        document.removeEventListener(e, resume, true);
  };
  for (const e of ["pointerup", "touchend", "mousedown", "keydown"])
    document.addEventListener(e, resume, true);
});
// clang-format on

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate) {
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    Log::Warning("no audio in this browser (Web Audio); the game runs silently");
    return nullptr;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    Log::Warning("no audio context in this browser; the game runs silently");
    return nullptr;
  }
  std::unique_ptr<AudioDevice> d(new AudioDevice(sampleRate));
  d->alDevice_ = dev;
  d->alContext_ = ctx;
  d->sampleRate_ = sampleRate;
  ALuint source = 0;
  alGenSources(1, &source);
  d->source_ = source;
  alSourcei(source, AL_LOOPING, AL_FALSE);
  brindle_audio_resume_on_gesture();
  Log::Info("audio through Web Audio: " + std::to_string(sampleRate) +
            " Hz, started by the first touch");
  return d;
}

AudioDevice::~AudioDevice() {
  if (!alContext_) return;
  alSourceStop(source_);
  ALint queued = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  while (queued-- > 0) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source_, 1, &b);
    freeBuffers_.push_back(b);
  }
  alDeleteSources(1, &source_);
  if (!freeBuffers_.empty())
    alDeleteBuffers(static_cast<ALsizei>(freeBuffers_.size()), freeBuffers_.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(alContext_));
  alcCloseDevice(static_cast<ALCdevice*>(alDevice_));
}

void AudioDevice::SetPaused(bool paused) {
  paused_ = paused;
  pending_.clear();
  if (paused) {
    alSourcePause(source_);
    return;
  }
  // What was queued before the pause is stale: start again from silence.
  alSourceStop(source_);
  ALint queued = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  while (queued-- > 0) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source_, 1, &b);
    freeBuffers_.push_back(b);
  }
}

void AudioDevice::Write(const std::int16_t* samples, int frames) {
  if (paused_ || frames <= 0) return;
  pending_.insert(pending_.end(), samples,
                  samples + static_cast<std::size_t>(frames) * Mixer::kChannels);
  if (pending_.size() >= kBlockFrames * Mixer::kChannels) Queue();
}

void AudioDevice::Queue() {
  ALint processed = 0, queued = 0, state = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source_, 1, &b);
    freeBuffers_.push_back(b);
  }
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  if (queued < kMaxQueued) {
    ALuint b = 0;
    if (freeBuffers_.empty()) {
      alGenBuffers(1, &b);
    } else {
      b = freeBuffers_.back();
      freeBuffers_.pop_back();
    }
    alBufferData(b, AL_FORMAT_STEREO16, pending_.data(),
                 static_cast<ALsizei>(pending_.size() * sizeof(std::int16_t)), sampleRate_);
    alSourceQueueBuffers(source_, 1, &b);
    ++queued;
  }
  pending_.clear();
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING && queued >= kStartQueued) alSourcePlay(source_);
}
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

void AudioDevice::Write(const std::int16_t* samples, int frames) {
  // A full ring (the device fell behind) drops the newest: latency stays bounded.
  ring_.Push(samples, static_cast<std::size_t>(frames) * Mixer::kChannels);
}
#endif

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
