#pragma once
// Sound for game code. Every world has one audio system (made on first use)
// holding the one mixer; components play through it, never through the
// device:
//
//   plat::Audio::PlayOneShot(clip, {.volume = 0.8f, .spatial = true, .position = p});
//   plat::Audio::Of(world).GetMixer().VoiceLog();   // what was started, for tests
//
// Each frame, after the frame's objects were freed, the system mixes the
// frame's share of samples (frame time x rate, the fraction carried to the
// next frame) and hands them to its sinks: the sound card, a recorder.

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_sink.h"
#include "platform/audio/mixer.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace plat {

class AudioListener;
class AudioSource;
class Object;
class World;

struct OneShotParams {
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool spatial = false;  // heard from `position` by the listener
  Vec3 position{0};
  float minDistance = 6;   // full volume up to here
  float maxDistance = 60;  // silent from here
};

class AudioSystem : public System {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;
  int Order() const override { return 2000; }  // after the cameras moved
  void LateUpdate() override;
  void EndFrame() override;

  Mixer& GetMixer() { return mixer_; }
  const Mixer& GetMixer() const { return mixer_; }

  VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, const OneShotParams& params = {});

  // Gain (0..1) and pan (-1..1) of a point as the listener hears it: full up
  // to `minDistance`, fading linearly to nothing at `maxDistance`.
  void Hear(Vec3 point, float minDistance, float maxDistance, float& gain, float& pan);
  // The listener: the object of an enabled AudioListener, else the object
  // tagged "MainCamera"; none hears every sound at full volume, centred.
  Object* Listener();

  void AddSink(std::unique_ptr<AudioSink> sink);
  // The game stopped (window out of focus) or goes on: the mixer and every
  // sink hold.
  void SetPaused(bool paused);
  bool Paused() const { return mixer_.Paused(); }
  void SetMuted(bool muted) { mixer_.SetMuted(muted); }
  bool Muted() const { return mixer_.Muted(); }

  // Sources and listeners announce themselves.
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  void Register(AudioListener* l);
  void Unregister(AudioListener* l);

 private:
  struct SpatialShot {
    VoiceId voice;
    OneShotParams params;
  };
  World& world_;
  Mixer mixer_;
  std::vector<std::unique_ptr<AudioSink>> sinks_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<SpatialShot> shots_;
  std::vector<std::int16_t> block_;
  std::uint64_t startFrame_ = 0;  // output frame at which the world's clock stood when made
  Ref<Object> tagged_;
  std::uint64_t lastSearch_ = ~0ull;
};

class Audio {
 public:
  // The world's audio system, made on first use.
  static AudioSystem& Of(World& world);
  // On the current world.
  static AudioSystem& Get();
  static VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip,
                             const OneShotParams& params = {});
  static void Stop(VoiceId id);
};

}  // namespace plat
