#pragma once
// The sound card, through SDL2 audio: its callback pulls from a lock-free
// ring that the game thread fills with what the mixer made. Open returns
// null (and logs once why) on a machine with no audio device; the game then
// runs silently. In the browser it is emscripten's OpenAL on Web Audio
// instead: the mixed blocks are queued as buffers of one streaming source,
// and the page's audio starts with the first touch (browsers keep it
// suspended until the player does something).

#include <memory>
#include <vector>

#include "platform/audio/audio_sink.h"
#include "platform/audio/sample_ring.h"

namespace plat {

class AudioDevice : public AudioSink {
 public:
  static std::unique_ptr<AudioDevice> Open(int sampleRate);
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  void Write(const std::int16_t* samples, int frames) override;
  void SetPaused(bool paused) override;

  // Device callback side (SDL's thread).
  void Fill(std::int16_t* out, int samples);

 private:
  explicit AudioDevice(int sampleRate);
#ifdef __EMSCRIPTEN__
  void Queue();
  void* alDevice_ = nullptr;
  void* alContext_ = nullptr;
  std::uint32_t source_ = 0;
  int sampleRate_ = 0;
  std::vector<std::uint32_t> freeBuffers_;
  std::vector<std::int16_t> pending_;  // samples not yet queued
  bool paused_ = false;
#endif
  std::uint32_t device_ = 0;
  SampleRing ring_;
  std::size_t prefill_ = 0;  // samples queued before sound starts again
  bool waiting_ = true;      // refilling after a start or an underrun
};

}  // namespace plat
