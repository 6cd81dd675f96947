/*
 * Lists each light in RenderData from Awake to OnDestroy; Main walks that list in order and
 * returns the first usable light, so inactive ones stay listed but are passed over.
 */
#include "platform/render/light.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/render/render_data.h"

namespace plat {

void Light::Awake() {
  RenderData::Add(RenderData::Get().lights_, this);
}
void Light::OnDestroy() {
  RenderData::Remove(RenderData::Get().lights_, this);
}

Vec3 Light::Direction() const {
  return glm::normalize(Tf().Forward());
}

Light* Light::Main() {
  for (Light* l : RenderData::Get().Lights())
    if (l->IsActiveAndEnabled()) return l;
  return nullptr;
}

PLAT_REGISTER(Light);

}  // namespace plat
