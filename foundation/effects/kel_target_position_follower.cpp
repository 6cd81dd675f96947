/*
 * Eases an object towards a target plus an offset, with two camera presets, and provides a
 * component that removes a referenced object together with its own.
 */
#include "foundation/effects/kel_target_position_follower.h"

#include "foundation/extensions/kel_attributes.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace tulvane {

PLAT_REGISTER(KelTargetPositionFollower);
PLAT_REGISTER(KelLogViewerInvoker);

void KelTargetPositionFollower::Declare(plat::TypeBuilder<KelTargetPositionFollower>& t) {
  t.Field("offset", &KelTargetPositionFollower::offset)
      .Range(-1e6, 1e6)
      .Field("target", &KelTargetPositionFollower::target)
      .Field("velocity", &KelTargetPositionFollower::velocity)
      .Limits(KelReadonlyAttribute())
      .Method("SetCamera", &KelTargetPositionFollower::SetCamera)
      .Method("ResetCamera", &KelTargetPositionFollower::ResetCamera);
}

void KelTargetPositionFollower::LateUpdate() {
  plat::Transform* t = Target();
  if (!t) return;
  // SmoothDamp keeps its speed in velocity between frames, so resetting that field would make the
  // motion jerk.
  Tf().SetPosition(plat::SmoothDamp(Tf().Position(), t->Position() + offset, velocity, kSmoothTime,
                                    plat::Time::DeltaTime()));
}

// The offset change adds up while the angles are absolute: after ResetCamera, one call gives (1,
// 9.1, -12.5) and a second (2, 9.1, -17.5).
void KelTargetPositionFollower::SetCamera() {
  offset.x += 1;
  offset.z -= 5;
  Tf().SetLocalEulerAngles({40, -10, 0});
}

void KelTargetPositionFollower::ResetCamera() {
  offset = {0, 9.1f, -7.5f};
  Tf().SetLocalEulerAngles({60, 0, 0});
}

// The component's own object goes even when no reporter is set.
void KelLogViewerInvoker::Execute() {
  if (plat::Object* r = reporter.Get()) GetWorld().Destroy(r);
  GetWorld().Destroy(&Obj());
}

}  // namespace tulvane
