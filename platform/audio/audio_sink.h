#pragma once
// Where mixed sound goes: a device, or memory to be written as a WAV file.
// The world's audio system hands every block it mixes to each sink.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Interleaved stereo at the mixer's rate.
  virtual void Write(const std::int16_t* samples, int frames) = 0;
  // The game stopped (window out of focus) or goes on.
  virtual void SetPaused(bool /*paused*/) {}
};

// Keeps every block: what a player would have heard, for `--audio-out`.
class AudioRecorder : public AudioSink {
 public:
  explicit AudioRecorder(int sampleRate) : sampleRate_(sampleRate) {}
  void Write(const std::int16_t* samples, int frames) override;
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  int SampleRate() const { return sampleRate_; }
  // False when the file cannot be written.
  bool WriteWav(const std::string& path) const;

 private:
  int sampleRate_;
  std::vector<std::int16_t> samples_;
};

}  // namespace plat
