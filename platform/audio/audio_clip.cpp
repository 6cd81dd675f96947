/*
 * Turns 16-bit WAV samples into float clips and registers the ".wav" loader, which takes a file's
 * bytes through ReadWav and then FromWav.
 */
#include "platform/audio/audio_clip.h"

#include <fstream>
#include <iterator>

#include "platform/core/error.h"
#include "platform/core/type_builder.h"

namespace plat {

PLAT_REGISTER(AudioClip);

std::shared_ptr<AudioClip> AudioClip::FromWav(const WavData& wav) {
  if (wav.channels != 1 && wav.channels != 2) throw Error("a clip is mono or stereo");
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate_ = wav.sampleRate;
  clip->channels_ = wav.channels;
  clip->samples_.resize(wav.samples.size());
  // Dividing by 32768 maps -32768 to exactly -1, 16384 to 0.5 and 32767 to just under 1.
  for (std::size_t i = 0; i < wav.samples.size(); ++i)
    clip->samples_[i] = wav.samples[i] / 32768.0f;
  return clip;
}

namespace {
// Initialising this constant is what runs the registration; its value is not used.
const bool kWavLoader [[maybe_unused]] = [] {
  AssetDatabase::RegisterFileLoader(".wav", [](const std::string& file) -> std::shared_ptr<Asset> {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("file not found");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return AudioClip::FromWav(ReadWav(bytes));
  });
  return true;
}();
}  // namespace

}  // namespace plat
