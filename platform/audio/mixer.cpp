/*
 * Mixes a fixed set of voice slots into 16-bit stereo blocks. Play fills a slot and the setters
 * only store parameters; Mix reads them at the start of the next block, resamples the active clips
 * into a float bus, then limits and converts the sum. framesMixed_ is the output clock that stamps
 * the log: it stands still while paused and advances while muted. Nothing here locks, so calls
 * must not overlap between threads.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace plat {

// One slot, reused by assigning Voice{}, which also lets go of its share of the clip.
struct Mixer::Voice {
  std::shared_ptr<const AudioClip> clip;
  VoiceId id;
  VoiceParams params;
  double position = 0;  // in clip frames
  std::size_t logIndex = 0;
  float gainL = 0, gainR = 0;  // applied at the end of the last block
  bool fresh = true;           // starts at its gain, no ramp
  bool active = false;

  float Loudness() const { return params.volume; }
  void TargetGains(float& l, float& r) const {
    // Clamped here because SetPan stores the value as given. At pan 0.5 the left gain is halved
    // and the right stays full.
    float pan = std::clamp(params.pan, -1.0f, 1.0f);
    // Balance: the centre keeps full gain on both sides.
    l = params.volume * std::min(1.0f, 1.0f - pan);
    r = params.volume * std::min(1.0f, 1.0f + pan);
  }
};

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
  voices_.resize(kMaxVoices);
  for (auto& v : voices_) v = std::make_unique<Voice>();
}

Mixer::~Mixer() = default;

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
  if (!clip || clip->Frames() == 0) return {};
  Voice* slot = nullptr;
  for (auto& v : voices_)
    if (!v->active) {
      slot = v.get();
      break;
    }
  if (!slot) {
    // Loudness is the set volume, not the signal. Among equals the earliest slot is taken, and a
    // new voice exactly as loud as the quietest steals it.
    Voice* quietest = voices_.front().get();
    for (auto& v : voices_)
      if (v->Loudness() < quietest->Loudness()) quietest = v.get();
    if (quietest->Loudness() > params.volume) {
      ++dropped_;
      return {};
    }
    ++stolen_;
    slot = quietest;
    Release(*slot);
  }
  *slot = Voice{};
  slot->clip = std::move(clip);
  // Incremented first, so ids start at 1; 0 means no voice.
  slot->id = VoiceId{++nextId_};
  slot->params = params;
  slot->params.volume = std::max(0.0f, params.volume);
  slot->params.pitch = std::max(0.01f, params.pitch);
  slot->active = true;
  // Index of the entry pushed just below, where Release or Mix later writes the end time.
  slot->logIndex = log_.size();
  // The clip was moved into the slot above, so its path is read from there.
  const std::string& path = slot->clip->Path();
  log_.push_back({OutputSeconds(), path.empty() ? slot->clip->Name() : path, slot->params.pitch,
                  slot->params.volume, slot->id.value});
  peakVoices_ = std::max(peakVoices_, ActiveVoices());
  return slot->id;
}

// Only active slots match, so the id of a finished or stolen voice finds nothing and Stop and the
// setters ignore it.
Mixer::Voice* Mixer::Find(VoiceId id) {
  if (!id) return nullptr;
  for (auto& v : voices_)
    if (v->active && v->id == id) return v.get();
  return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
  return const_cast<Mixer*>(this)->Find(id);
}

void Mixer::Release(Voice& v) {
  // The end time must go in before the reset loses logIndex. The check is for StopAll, which
  // passes idle slots too.
  if (v.active) log_[v.logIndex].end = OutputSeconds();
  v = Voice{};
}

void Mixer::Stop(VoiceId id) {
  if (Voice* v = Find(id)) Release(*v);
}

void Mixer::StopAll() {
  for (auto& v : voices_) Release(*v);
}

bool Mixer::IsPlaying(VoiceId id) const {
  return Find(id) != nullptr;
}

void Mixer::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) v->params.volume = std::max(0.0f, volume);
}
void Mixer::SetPitch(VoiceId id, float pitch) {
  // The floor keeps the position moving forward, so a voice that does not loop still reaches its
  // end.
  if (Voice* v = Find(id)) v->params.pitch = std::max(0.01f, pitch);
}
void Mixer::SetPan(VoiceId id, float pan) {
  if (Voice* v = Find(id)) v->params.pan = pan;
}

int Mixer::ActiveVoices() const {
  int n = 0;
  for (auto& v : voices_) n += v->active ? 1 : 0;
  return n;
}

void Mixer::Mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  // Zeroed first, so the paused and muted returns below leave silence in the buffer.
  std::fill(out, out + static_cast<std::size_t>(frames) * kChannels, std::int16_t{0});
  if (paused_) return;
  bus_.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
  const float invFrames = 1.0f / static_cast<float>(frames);
  for (auto& vp : voices_) {
    Voice& v = *vp;
    if (!v.active) continue;
    const AudioClip& c = *v.clip;
    const std::vector<float>& s = c.Samples();
    const std::size_t n = c.Frames();
    const int ch = c.Channels();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output advances 0.5.
    const double step = static_cast<double>(v.params.pitch) * c.SampleRate() / sampleRate_;
    float targetL, targetR;
    v.TargetGains(targetL, targetR);
    if (v.fresh) {
      v.gainL = targetL;
      v.gainR = targetR;
      v.fresh = false;
    }
    // Equal steps over the block: from 0 to 1 in 4 frames the samples get 0.25, 0.5, 0.75 and 1.
    const float dL = (targetL - v.gainL) * invFrames, dR = (targetR - v.gainR) * invFrames;
    float gL = v.gainL, gR = v.gainR;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= static_cast<double>(n)) {
        if (!v.params.loop) {
          v.active = false;
          // The exact frame within the block; Release would stamp the block's start, as
          // framesMixed_ has not advanced yet.
          log_[v.logIndex].end = static_cast<double>(framesMixed_ + f) / sampleRate_;
          break;
        }
        // Keeps the overshoot, so the loop stays in phase: in a clip of 100 frames, 100.5 becomes
        // 0.5.
        v.position = std::fmod(v.position, static_cast<double>(n));
      }
      std::size_t i0 = static_cast<std::size_t>(v.position);
      // The last frame blends towards frame 0 when looping and otherwise holds itself, never
      // reading past the end.
      std::size_t i1 = i0 + 1 < n ? i0 + 1 : (v.params.loop ? 0 : i0);
      float t = static_cast<float>(v.position - static_cast<double>(i0));
      float l, r;
      if (ch == 1) {
        l = r = s[i0] + (s[i1] - s[i0]) * t;
      } else {
        l = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * t;
        r = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * t;
      }
      gL += dL;
      gR += dR;
      bus_[2 * f] += l * gL;
      bus_[2 * f + 1] += r * gR;
      v.position += step;
    }
    // Set exactly, so rounding in the ramp does not carry into the next block.
    v.gainL = targetL;
    v.gainR = targetR;
    if (!v.active) v = Voice{};
  }
  framesMixed_ += static_cast<std::uint64_t>(frames);
  if (muted_) return;
  // Peak limiter: the gain drops at once to keep the sample under the
  // ceiling and recovers over about 80 ms.
  const float release = 1.0f - std::exp(-1.0f / (0.08f * static_cast<float>(sampleRate_)));
  for (int f = 0; f < frames; ++f) {
    float l = bus_[2 * f] * kHeadroom, r = bus_[2 * f + 1] * kHeadroom;
    float peak = std::max(std::fabs(l), std::fabs(r));
    limiterGain_ += (1.0f - limiterGain_) * release;
    // One gain for both channels keeps the balance. A sum of 3 is 1.8 after headroom, so the gain
    // drops to 0.89 / 1.8, about 0.494.
    if (peak * limiterGain_ > kCeiling) limiterGain_ = kCeiling / peak;
    l = std::clamp(l * limiterGain_, -kCeiling, kCeiling);
    r = std::clamp(r * limiterGain_, -kCeiling, kCeiling);
    out[2 * f] = static_cast<std::int16_t>(std::lround(l * 32767.0f));
    out[2 * f + 1] = static_cast<std::int16_t>(std::lround(r * 32767.0f));
  }
}

}  // namespace plat
