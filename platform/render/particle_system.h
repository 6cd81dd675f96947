#pragma once
// A simple particle emitter simulated as plain data in game time: a burst
// when it starts playing (and at each loop), an optional steady rate while
// it plays, then each particle flies under gravity until its lifetime ends.
// Enough for a confetti burst; a backend draws the particles as points.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/render/material.h"

namespace plat {

struct Particle {
  Vec3 position{0};  // in the object's space, or the world's with worldSpace
  Vec3 velocity{0};
  Vec4 color{1};
  float size = 0.1f;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Component {
  PLAT_COMPONENT(ParticleSystem, Component)
 public:
  float duration = 5;  // seconds of emission per play (per loop)
  bool looping = false;
  bool playOnAwake = false;
  int burstCount = 30;
  float rateOverTime = 0;  // particles per second while emitting
  int maxParticles = 1000;
  float startLifetime = 2;
  float startSpeed = 5;
  float startSize = 0.1f;
  float spreadAngle = 25;  // degrees off the object's up axis
  float gravityModifier = 1;
  bool randomColors = true;
  Vec4 startColor{1, 1, 1, 1};
  bool worldSpace = false;
  int seed = 1;
  std::shared_ptr<Material> material;

  static void Declare(TypeBuilder<ParticleSystem>& t);
  void Awake() override;
  void OnDestroy() override;

  // Starts playing this system and, by default, those on its descendants.
  void Play(bool withChildren = true);
  // Stops emitting; the living particles fly on until they expire.
  void Stop(bool withChildren = true);
  // Removes every particle.
  void Clear(bool withChildren = true);
  // Between Play and the end of its run (the emission is over and the last
  // particle expired), or Stop.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  // Any living particle.
  bool IsAlive() const { return !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  float PlayTime() const { return time_; }

  // The once-a-frame step (the render data system calls it).
  void Simulate(float dt);

 private:
  void Emit(int count);
  std::vector<ParticleSystem*> Family(bool withChildren);

  Rng rng_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
};

}  // namespace plat
