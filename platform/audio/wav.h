#pragma once
// WAV files of 16-bit PCM, mono or stereo: read from bytes (every chunk size
// checked against the data, so a damaged file is an error, never an
// out-of-bounds read) and written from interleaved samples.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved
  std::size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Throws plat::Error naming what is wrong.
WavData ReadWav(const std::vector<std::uint8_t>& bytes);
WavData ReadWavFile(const std::string& path);
std::vector<std::uint8_t> EncodeWav(const WavData& wav);
// False when the file cannot be written.
bool WriteWavFile(const std::string& path, const WavData& wav);

}  // namespace plat
