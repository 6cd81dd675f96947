/*
 * Ties a component's fields to one mixer voice. Play starts the voice and keeps its id, Sync
 * pushes the current fields to it, and Stop or disabling the source ends it. Both component types
 * register with the world's audio system and must unregister on destruction, since the system
 * holds plain pointers to them.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace plat {

PLAT_REGISTER(AudioSource);
PLAT_REGISTER(AudioListener);

void AudioSource::Declare(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Range(0, 1)
      .Field("pitch", &AudioSource::pitch)
      .Range(0, 10)
      .Field("loop", &AudioSource::loop)
      .Field("playOnStart", &AudioSource::playOnStart)
      .Field("spatial", &AudioSource::spatial)
      .Field("minDistance", &AudioSource::minDistance)
      .Range(0, 1e6)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Range(0, 1e6)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

// Looks the system up on first use, so Play also works before Awake; the cached pointer keeps the
// source from registering twice.
AudioSystem* AudioSource::Sys() {
  if (!system_) {
    system_ = &Audio::Of(GetWorld());
    system_->Register(this);
  }
  return system_;
}

void AudioSource::Awake() {
  Sys();
}

void AudioSource::Start() {
  if (playOnStart) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  // Stop reaches the mixer through system_, so it has to run before the pointer is cleared.
  Stop();
  if (system_) system_->Unregister(this);
  system_ = nullptr;
}

void AudioSource::Play() {
  AudioSystem* s = Sys();
  if (!s) return;
  // The old voice ends before the checks below, so Play without a clip or on a disabled source
  // still silences it.
  s->GetMixer().Stop(voice_);
  voice_ = {};
  if (!clip || !IsActiveAndEnabled()) return;
  VoiceParams p{volume, pitch, 0, loop};
  if (spatial) {
    float gain, pan;
    s->Hear(Tf().Position(), minDistance, maxDistance, gain, pan);
    // Applied before the voice starts, so it begins at the right level: volume 0.8 with gain 0.5
    // starts at 0.4.
    p.volume *= gain;
    p.pan = pan;
  }
  voice_ = s->GetMixer().Play(clip, p);
}

void AudioSource::Stop() {
  if (system_ && voice_) system_->GetMixer().Stop(voice_);
  voice_ = {};
}

bool AudioSource::IsPlaying() const {
  return system_ && system_->GetMixer().IsPlaying(voice_);
}

VoiceId AudioSource::PlayOneShot(std::shared_ptr<AudioClip> other, float volumeScale) {
  AudioSystem* s = Sys();
  if (!s || !other) return {};
  OneShotParams p;
  p.volume = volume * volumeScale;
  p.pitch = pitch;
  p.spatial = spatial;
  p.position = Tf().Position();
  p.minDistance = minDistance;
  p.maxDistance = maxDistance;
  return s->PlayOneShot(std::move(other), p);
}

void AudioSource::Sync(AudioSystem& s) {
  if (!voice_) return;
  Mixer& m = s.GetMixer();
  // A voice that has ended is forgotten, so later calls return at once.
  if (!m.IsPlaying(voice_)) {
    voice_ = {};
    return;
  }
  float gain = 1, pan = 0;
  if (spatial) s.Hear(Tf().Position(), minDistance, maxDistance, gain, pan);
  m.SetVolume(voice_, volume * gain);
  m.SetPitch(voice_, pitch);
  m.SetPan(voice_, pan);
}

void AudioListener::Awake() {
  system_ = &Audio::Of(GetWorld());
  system_->Register(this);
}

void AudioListener::OnDestroy() {
  if (system_) system_->Unregister(this);
  system_ = nullptr;
}

}  // namespace plat
