/*
 * Refreshes the detectors' answers in the physics step. The ray detector casts from its object's
 * position and stores what it hits. The composite casts nothing: it combines the answers its
 * members hold at the moment its own FixedUpdate runs.
 */
#include "game/racer/layer_detector.h"

#include <limits>

#include "platform/core/type_builder.h"
#include "platform/physics/queries.h"

namespace tulvane::brindle {

PLAT_REGISTER(LayerDetector);
PLAT_REGISTER(RaycastLayerDetector);
PLAT_REGISTER(CompositeLayerDetector);

void RaycastLayerDetector::Declare(plat::TypeBuilder<RaycastLayerDetector>& t) {
  t.Field("direction", &RaycastLayerDetector::direction)
      .Range(-1e6, 1e6)
      // Infinite by default: a ray without end (files cannot write infinity).
      .Field("distance", &RaycastLayerDetector::distance)
      .Range(0, std::numeric_limits<float>::infinity())
      .Field("layer", &RaycastLayerDetector::layer)
      .Range(-2147483648, 2147483647);
}

void RaycastLayerDetector::FixedUpdate() {
  plat::Vec3 origin = Tf().Position();
  // The direction is given in the object's own space, so the ray turns with the object.
  plat::Vec3 dir = Tf().TransformDirection(direction);
  plat::RaycastHit hit;
  bool found = plat::Physics::Raycast(origin, dir, distance, Layer(), hit);
  SetIsDetecting(found);
  if (found && hit.object) {
    SetDetectedLayer(hit.object->Layer());
    SetDetectedObject(hit.object);
  }
}

void CompositeLayerDetector::Declare(plat::TypeBuilder<CompositeLayerDetector>& t) {
  t.Field("detectors", &CompositeLayerDetector::detectors);
}

void CompositeLayerDetector::FixedUpdate() {
  bool all = !detectors.empty();
  for (auto& d : detectors) {
    if (!d || !d->IsDetecting()) {
      all = false;
      break;
    }
  }
  SetIsDetecting(all);
  if (!all) return;
  // Every member is detecting at this point, so the first in the list supplies the mask and the
  // object.
  for (auto& d : detectors) {
    if (d->IsDetecting()) {
      SetLayer(d->Layer());
      SetDetectedObject(d->DetectedObject());
      break;
    }
  }
}

}  // namespace tulvane::brindle
