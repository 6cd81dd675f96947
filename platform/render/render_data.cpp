/*
 * Registers the built-in meshes when created, then steps particles in PostUpdate and trails in
 * LateUpdate. Inactive or disabled ones are passed over, so their particles freeze and their trail
 * points do not expire meanwhile.
 */
#include "platform/render/render_data.h"

#include "platform/core/world.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/trail_renderer.h"

namespace plat {

RenderData::RenderData() {
  RegisterBuiltinMeshes();
}

RenderData& RenderData::Get() {
  return World::Get().RequireSystem<RenderData>();
}

void RenderData::PostUpdate() {
  for (std::size_t i = 0; i < particles_.size(); ++i)
    if (particles_[i]->IsActiveAndEnabled()) particles_[i]->Simulate(Time::DeltaTime());
}

void RenderData::LateUpdate() {
  for (std::size_t i = 0; i < trails_.size(); ++i)
    if (trails_[i]->IsActiveAndEnabled()) trails_[i]->Record();
}

}  // namespace plat
