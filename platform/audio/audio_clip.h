#pragma once
// A sound: 16-bit PCM WAV, mono or stereo, loaded once through the asset
// database by its path ("sounds/pop.wav") and shared by every voice that
// plays it.

#include <memory>
#include <vector>

#include "platform/audio/wav.h"
#include "platform/core/asset.h"

namespace plat {

class AudioClip : public Asset {
  PLAT_ASSET(AudioClip, Asset)
 public:
  static std::shared_ptr<AudioClip> FromWav(const WavData& wav);

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  std::size_t Frames() const { return channels_ ? samples_.size() / channels_ : 0; }
  float Seconds() const { return sampleRate_ ? static_cast<float>(Frames()) / sampleRate_ : 0.0f; }
  // Interleaved, in [-1, 1).
  const std::vector<float>& Samples() const { return samples_; }

 private:
  int sampleRate_ = 0;
  int channels_ = 0;
  std::vector<float> samples_;
};

}  // namespace plat
