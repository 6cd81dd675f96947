#pragma once
// A sound on an object: one voice of the world's mixer playing `clip`, its
// volume, pitch and (when spatial) its place as heard by the listener kept
// up to date every frame. Changing the fields while it plays takes effect
// the same frame.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/component.h"

namespace plat {

class AudioSystem;

class AudioSource : public Component {
  PLAT_COMPONENT(AudioSource, Component)
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnStart = false;
  bool spatial = false;  // heard from the object's place; otherwise centred at full volume
  float minDistance = 6;
  float maxDistance = 60;

  static void Declare(TypeBuilder<AudioSource>& t);

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  // From the start of the clip; a voice already playing is restarted.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Another voice with this clip, not followed by the source after it starts
  // (a spatial one is heard from where the object is now).
  VoiceId PlayOneShot(std::shared_ptr<AudioClip> other, float volumeScale = 1);
  VoiceId Voice() const { return voice_; }

 private:
  friend class AudioSystem;
  void Sync(AudioSystem& system);
  AudioSystem* Sys();
  AudioSystem* system_ = nullptr;
  VoiceId voice_;
};

// Marks the object whose ears the game uses; without one, the object tagged
// "MainCamera" listens.
class AudioListener : public Component {
  PLAT_COMPONENT(AudioListener, Component)
 public:
  static void Declare(TypeBuilderFor<AudioListener> auto&) {}
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace plat
