#pragma once
// The one mixer of a world: a fixed budget of voices summed into 16-bit
// stereo, the same code whether the output goes to a device or into memory.
// Past the budget the quietest voice is stolen (or the new one is dropped
// when it would be the quietest). A master headroom and a peak limiter keep
// every sample below full scale, so a crowd of voices never clips.
//
// The mixer keeps a log of the voices it started; tests read it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class AudioClip;

struct VoiceId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const VoiceId&) const = default;
};

struct VoiceParams {
  float volume = 1;  // linear gain, 0 or more
  float pitch = 1;   // playback rate; 2 is an octave up
  float pan = 0;     // -1 left, 0 centre, 1 right
  bool loop = false;
};

struct VoiceLogEntry {
  double time = 0;   // output seconds at which the voice began to sound
  std::string clip;  // the clip's asset path (its name when made in code)
  float pitch = 1;
  float volume = 1;
  std::uint32_t voice = 0;
  double end = -1;  // output seconds at which it stopped, ended or was stolen; -1 while it sounds
};

class Mixer {
 public:
  static constexpr int kMaxVoices = 24;
  static constexpr int kDefaultSampleRate = 44100;
  static constexpr int kChannels = 2;
  // Gain of the sum before the limiter, and the limiter's ceiling.
  static constexpr float kHeadroom = 0.6f;
  static constexpr float kCeiling = 0.89f;  // about -1 dB

  explicit Mixer(int sampleRate = kDefaultSampleRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int SampleRate() const { return sampleRate_; }

  // A voice that begins with the next mixed block; none when the clip is
  // empty or the voice lost to the budget.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params);
  void Stop(VoiceId id);
  void StopAll();
  bool IsPlaying(VoiceId id) const;
  // Changes take effect over the next mixed block, without a click.
  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);
  void SetPan(VoiceId id, float pan);
  int ActiveVoices() const;

  // Interleaved stereo, `frames` frames. Muted or paused, silence; paused,
  // the voices also hold their place.
  void Mix(std::int16_t* out, int frames);
  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }

  std::uint64_t FramesMixed() const { return framesMixed_; }
  double OutputSeconds() const { return static_cast<double>(framesMixed_) / sampleRate_; }

  const std::vector<VoiceLogEntry>& VoiceLog() const { return log_; }
  // Voices taken from a sounding one, or refused, for lack of budget.
  int StolenCount() const { return stolen_; }
  int DroppedCount() const { return dropped_; }
  // Most voices sounding at once so far.
  int PeakVoices() const { return peakVoices_; }

 private:
  struct Voice;
  void Release(Voice& v);
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;

  int sampleRate_;
  std::vector<std::unique_ptr<Voice>> voices_;  // kMaxVoices slots
  std::vector<float> bus_;
  std::vector<VoiceLogEntry> log_;
  std::uint32_t nextId_ = 0;
  std::uint64_t framesMixed_ = 0;
  float limiterGain_ = 1;
  int stolen_ = 0;
  int dropped_ = 0;
  int peakVoices_ = 0;
  bool muted_ = false;
  bool paused_ = false;
};

}  // namespace plat
