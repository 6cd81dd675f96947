#pragma once
// Clips made in code and a tone detector for the audio tests.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace audio_test {

// A mono sine of `hz` at `amplitude` for `seconds`, 22050 Hz.
inline std::shared_ptr<plat::AudioClip> Sine(float hz, float seconds, float amplitude = 0.5f,
                                             int rate = 22050) {
  plat::WavData w;
  w.sampleRate = rate;
  w.channels = 1;
  int n = static_cast<int>(seconds * rate);
  for (int i = 0; i < n; ++i)
    w.samples.push_back(static_cast<std::int16_t>(
        std::lround(amplitude * 32767 * std::sin(2 * 3.14159265358979 * hz * i / rate))));
  auto c = plat::AudioClip::FromWav(w);
  c->SetName("sine");
  return c;
}

// A constant level (a flat clip: its output level is easy to predict).
inline std::shared_ptr<plat::AudioClip> Level(float value, float seconds, int rate = 22050) {
  plat::WavData w;
  w.sampleRate = rate;
  w.channels = 1;
  w.samples.assign(static_cast<std::size_t>(seconds * rate),
                   static_cast<std::int16_t>(value * 32767));
  auto c = plat::AudioClip::FromWav(w);
  c->SetName("level");
  return c;
}

// Power of `hz` in the left channel of interleaved stereo (Goertzel).
inline double Power(const std::vector<std::int16_t>& stereo, std::size_t firstFrame,
                    std::size_t frames, double hz, int rate) {
  double k = 2 * std::cos(2 * 3.14159265358979 * hz / rate), s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < frames && 2 * (firstFrame + i) < stereo.size(); ++i) {
    double s = stereo[2 * (firstFrame + i)] / 32768.0 + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// The strongest frequency between lo and hi, in steps of `step` Hz.
inline double Dominant(const std::vector<std::int16_t>& stereo, std::size_t firstFrame,
                       std::size_t frames, int rate, double lo = 100, double hi = 4000,
                       double step = 2) {
  double best = lo, bestPower = -1;
  for (double f = lo; f <= hi; f += step) {
    double p = Power(stereo, firstFrame, frames, f, rate);
    if (p > bestPower) {
      bestPower = p;
      best = f;
    }
  }
  return best;
}

inline int Peak(const std::vector<std::int16_t>& s) {
  int m = 0;
  for (std::int16_t x : s) m = std::max(m, std::abs(static_cast<int>(x)));
  return m;
}

inline double Rms(const std::vector<std::int16_t>& s, std::size_t first, std::size_t count) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = first; i < first + count && i < s.size(); ++i, ++n)
    sum += double(s[i]) * s[i];
  return n ? std::sqrt(sum / n) : 0;
}

}  // namespace audio_test
