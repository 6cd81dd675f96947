/*
 * Runs an emitter as plain state that Simulate advances. Play resets the clock and emits the
 * burst; a Simulate step first moves and expires the living particles, then emits new ones, so a
 * particle born in a step first moves in the next. playing_ outlasts emitting_ until the last
 * particle has expired, unless Stop clears both. The random draws come from rng_, which Awake
 * seeds.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/render/render_data.h"

namespace plat {
namespace {
constexpr Vec3 kGravity{0, -9.81f, 0};
}

void ParticleSystem::Declare(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration)
      .Range(0, 3600)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Range(0, 100000)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Range(0, 100000)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Range(0, 100000)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Range(0, 3600)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Range(-10000, 10000)
      .Field("startSize", &ParticleSystem::startSize)
      .Range(0, 1000)
      .Field("spreadAngle", &ParticleSystem::spreadAngle)
      .Range(0, 360)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Range(-100, 100)
      .Field("randomColors", &ParticleSystem::randomColors)
      .Field("startColor", &ParticleSystem::startColor)
      .Range(0, 1)
      .Field("worldSpace", &ParticleSystem::worldSpace)
      .Field("seed", &ParticleSystem::seed)
      .Range(-2147483648, 2147483647)
      .Field("material", &ParticleSystem::material);
}

void ParticleSystem::Awake() {
  // Seeded before Play, because the burst already draws from rng_. A negative seed wraps to a
  // large unsigned value, which is still repeatable.
  rng_.SetSeed(static_cast<std::uint64_t>(seed));
  RenderData::Add(RenderData::Get().particles_, this);
  if (playOnAwake) Play(false);
}
void ParticleSystem::OnDestroy() {
  RenderData::Remove(RenderData::Get().particles_, this);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return Obj().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    // A system that has stopped emitting but still has particles in flight does restart; those
    // particles stay and count towards maxParticles.
    if (p->playing_ && p->emitting_) continue;  // already playing: carries on
    p->playing_ = p->emitting_ = true;
    p->time_ = 0;
    p->rateCarry_ = 0;
    p->Emit(p->burstCount);
  }
}

void ParticleSystem::Stop(bool withChildren) {
  // particles_ is left alone, and Simulate moves particles before it looks at playing_, so they
  // still fly and age.
  for (ParticleSystem* p : Family(withChildren)) p->playing_ = p->emitting_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) p->particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // The field goes up to 360, but 180 degrees off the axis is already the whole sphere.
  const float spread = std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad;
  const Quat toWorld = worldSpace ? Tf().Rotation() : Identity();
  const Vec3 origin = worldSpace ? Tf().Position() : Vec3(0);
  // Once maxParticles is reached the rest of the request is dropped, not kept for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction in a cone about up, evenly over the cap's area.
    float cosA = 1 - rng_.Value() * (1 - std::cos(spread));
    // Example: with a spread of 90 degrees, a draw of 0.5 gives cosA 0.5, a direction 60 degrees
    // off up.
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    float phi = rng_.Range(0.0f, 2 * kPi);
    Vec3 dir(sinA * std::cos(phi), cosA, sinA * std::sin(phi));
    Particle p;
    p.position = origin;
    p.velocity = toWorld * dir * startSpeed;
    p.size = startSize;
    p.lifetime = startLifetime;
    p.color = randomColors ? Vec4(HsvToRgb(rng_.Value(), 0.8f, 1.0f), 1.0f) : startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Particles in the object's space need gravity turned into that space, or a tilted emitter would
  // pull them sideways.
  const Vec3 g =
      (worldSpace ? kGravity : glm::inverse(Tf().Rotation()) * kGravity) * gravityModifier;
  for (Particle& p : particles_) {
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  if (emitting_) {
    time_ += dt;
    // The fraction is carried over so that slow rates still emit: at 10 per second and steps of
    // 0.25 s, 2.5 emits 2 and keeps 0.5, and the next step emits 3.
    rateCarry_ += rateOverTime * dt;
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
    if (time_ >= duration) {
      if (looping) {
        // Subtracting keeps the overshoot, so loops do not drift: 5.1 s of a 5 s duration leaves
        // 0.1. One step starts at most one new loop.
        time_ -= duration;
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

PLAT_REGISTER(ParticleSystem);

}  // namespace plat
