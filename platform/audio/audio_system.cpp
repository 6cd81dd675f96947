/*
 * Feeds the mixer from the world's clock and keeps positioned sounds in step with the listener.
 * LateUpdate lets the sources sync and refreshes gain and pan of the tracked one-shots through
 * Hear; EndFrame mixes as many samples as the clock has advanced and hands that block to the
 * sinks. Sources and listeners are held as raw pointers, so they must unregister before they die.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"

namespace plat {
namespace {
constexpr const char* kMainCameraTag = "MainCamera";
constexpr std::uint64_t kListenerSearchFrames = 30;
constexpr float kPanWidth = 0.8f;  // never fully one-sided
// The clock sums frame times in doubles; a sum a hair under a whole sample
// counts as that sample.
constexpr double kSampleSlack = 1e-4;

// At 44100 Hz a clock of 0.0999999999 s gives about 4409.999996, which the slack lifts to sample
// 4410.
std::uint64_t SampleAt(double seconds, int rate) {
  return static_cast<std::uint64_t>(std::floor(seconds * rate + kSampleSlack));
}
}  // namespace

AudioSystem::AudioSystem(World& world) : world_(world) {
  // The mixer counts from zero while the clock may not: starting at 10 s, the first 10 s are not
  // owed as output.
  startFrame_ = SampleAt(world.GetClock().unscaledTime, mixer_.SampleRate());
}

AudioSystem::~AudioSystem() {
  for (AudioSource* s : sources_) s->system_ = nullptr;
  for (AudioListener* l : listeners_) l->system_ = nullptr;
}

VoiceId AudioSystem::PlayOneShot(std::shared_ptr<const AudioClip> clip, const OneShotParams& p) {
  VoiceParams v{p.volume, p.pitch, 0, p.loop};
  if (p.spatial) {
    // Heard before Play, because a new voice starts at its gain without a ramp and Play compares
    // this attenuated volume when the slots run out.
    float gain, pan;
    Hear(p.position, p.minDistance, p.maxDistance, gain, pan);
    v.volume *= gain;
    v.pan = pan;
  }
  VoiceId id = mixer_.Play(std::move(clip), v);
  // Stores the unattenuated params, so LateUpdate scales from the original volume and gains never
  // compound.
  if (id && p.spatial) shots_.push_back({id, p});
  return id;
}

// The first enabled listener in registration order wins, then the cached tagged object while it is
// active. Tag searches are spaced 30 frames apart; between them the cached object is returned as
// it is, even null or inactive.
Object* AudioSystem::Listener() {
  for (AudioListener* l : listeners_)
    if (l->IsActiveAndEnabled()) return &l->Obj();
  if (Object* o = tagged_.Get(); o && o->ActiveInHierarchy()) return o;
  std::uint64_t frame = world_.GetClock().frameCount;
  if (lastSearch_ == ~0ull || frame >= lastSearch_ + kListenerSearchFrames || frame < lastSearch_) {
    lastSearch_ = frame;
    tagged_ = world_.FindWithTag(kMainCameraTag);
  }
  return tagged_.Get();
}

// Gain falls linearly: with distances 1 and 11, a point 6 away gets 1 - 5 / 10 = 0.5. When the
// maximum is not above the minimum, anything past the minimum is silent.
void AudioSystem::Hear(Vec3 point, float minDistance, float maxDistance, float& gain, float& pan) {
  gain = 1;
  pan = 0;
  Object* l = Listener();
  if (!l) return;
  Vec3 d = point - l->Tf().Position();
  float dist = glm::length(d);
  if (dist > minDistance)
    gain = maxDistance > minDistance
               ? std::clamp(1 - (dist - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f)
               : 0.0f;
  // A point directly to the right gives 0.8, one straight ahead 0. At almost no distance there is
  // no direction to divide out, so the pan stays centred.
  if (dist > 1e-4f) pan = kPanWidth * glm::dot(d / dist, l->Tf().Right());
}

void AudioSystem::LateUpdate() {
  for (AudioSource* s : sources_) s->Sync(*this);
  std::erase_if(shots_, [&](SpatialShot& s) {
    if (!mixer_.IsPlaying(s.voice)) return true;
    float gain, pan;
    Hear(s.params.position, s.params.minDistance, s.params.maxDistance, gain, pan);
    mixer_.SetVolume(s.voice, s.params.volume * gain);
    mixer_.SetPan(s.voice, pan);
    return false;
  });
}

void AudioSystem::EndFrame() {
  if (mixer_.Paused()) return;
  // Whole samples up to the clock: the fraction of a sample carries over.
  std::uint64_t target = SampleAt(world_.GetClock().unscaledTime, mixer_.SampleRate());
  // The subtractions here are unsigned; the two guards keep them from wrapping.
  if (target <= startFrame_) return;
  std::uint64_t due = target - startFrame_;
  if (due <= mixer_.FramesMixed()) return;
  // At 44100 Hz and 144 frames a second 306.25 samples fall due per frame, so blocks run 306, 306,
  // 306, 307.
  int frames = static_cast<int>(due - mixer_.FramesMixed());
  block_.resize(static_cast<std::size_t>(frames) * Mixer::kChannels);
  mixer_.Mix(block_.data(), frames);
  for (auto& s : sinks_) s->Write(block_.data(), frames);
}

void AudioSystem::AddSink(std::unique_ptr<AudioSink> sink) {
  if (sink) sinks_.push_back(std::move(sink));
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == mixer_.Paused()) return;
  mixer_.SetPaused(paused);
  for (auto& s : sinks_) s->SetPaused(paused);
}

void AudioSystem::Register(AudioSource* s) {
  // A repeated registration is ignored, so a source syncs once per LateUpdate.
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::Unregister(AudioSource* s) {
  std::erase(sources_, s);
}
void AudioSystem::Register(AudioListener* l) {
  if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
    listeners_.push_back(l);
}
void AudioSystem::Unregister(AudioListener* l) {
  std::erase(listeners_, l);
}

AudioSystem& Audio::Of(World& world) {
  return world.RequireSystem<AudioSystem>(world);
}
AudioSystem& Audio::Get() {
  return Of(World::Get());
}
VoiceId Audio::PlayOneShot(std::shared_ptr<const AudioClip> clip, const OneShotParams& params) {
  return Get().PlayOneShot(std::move(clip), params);
}
void Audio::Stop(VoiceId id) {
  Get().GetMixer().Stop(id);
}

}  // namespace plat
