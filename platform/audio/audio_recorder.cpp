/*
 * Appends each block to one growing buffer in memory; WriteWav copies that buffer, so saving
 * leaves the recording intact and can be repeated.
 */
#include "platform/audio/audio_sink.h"
#include "platform/audio/mixer.h"
#include "platform/audio/wav.h"

namespace plat {

void AudioRecorder::Write(const std::int16_t* samples, int frames) {
  samples_.insert(samples_.end(), samples,
                  samples + static_cast<std::size_t>(frames) * Mixer::kChannels);
}

bool AudioRecorder::WriteWav(const std::string& path) const {
  WavData w;
  w.sampleRate = sampleRate_;
  w.channels = Mixer::kChannels;
  w.samples = samples_;
  return WriteWavFile(path, w);
}

}  // namespace plat
