/*
 * Measures a swipe from a press to its release and reports its vector and duration. Begin stores
 * the start point and time, and the touch and mouse paths both measure against them, so the two
 * share one swipe's state. Update runs the touch path alone.
 */
#include "foundation/input/kel_swipe_detector.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/queries.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "platform/core/type_builder.h"

namespace tulvane {

PLAT_REGISTER(KelSwipeDetector);

void KelSwipeDetector::Begin(plat::Vec2 position) {
  // Decided once, at the press: a swipe that later slides over the UI still counts. A blocked
  // press leaves the old start values in place, so the later steps must test isTouchUI.
  isTouchUI = plat::UiSystem::IsPointerOverUi();
  if (isTouchUI) return;
  touchTimeStart = static_cast<float>(plat::Time::Now());
  startPos = position;
  OnSwipeStarted(startPos);
}

void KelSwipeDetector::TouchDetection() {
  if (plat::Input::TouchCount() == 0) return;
  const plat::Touch& touch = plat::Input::GetTouch(0);
  if (touch.phase == plat::TouchPhase::kBegan) Begin(touch.position);
  // Start minus end: a drag from (100, 50) to (300, 50) gives (-200, 0).
  if (touch.phase == plat::TouchPhase::kEnded && !isTouchUI)
    OnSwipe(startPos - touch.position, static_cast<float>(plat::Time::Now()) - touchTimeStart);
}

void KelSwipeDetector::MouseDetection() {
  plat::Vec2 mouse = plat::Input::MousePosition();
  if (plat::Input::GetMouseButtonDown(0)) Begin(mouse);
  // Read after Begin, so a new press is timed from its own start.
  float duration = static_cast<float>(plat::Time::Now()) - touchTimeStart;
  // Held is also true in the frames of the press and of the release.
  bool held = plat::Input::GetMouseButton(0) || plat::Input::GetMouseButtonDown(0) ||
              plat::Input::GetMouseButtonUp(0);
  // On the release frame the update is raised before the final OnSwipe.
  if (held && !isTouchUI) OnSwipeUpdate(startPos - mouse, duration);
  if (plat::Input::GetMouseButtonUp(0) && !isTouchUI) OnSwipe(startPos - mouse, duration);
}

bool KelSwipeDetector::IsHitObjectOnPosition(plat::Vec2 position) {
  plat::Camera* camera = plat::Camera::Main();
  if (!camera) return false;
  plat::Ray ray = camera->ScreenPointToRay(plat::Vec3(position, 0));
  plat::RaycastHit hit;
  if (!plat::Physics::Raycast(ray.origin, ray.direction, plat::kInfinity,
                              plat::Physics::kDefaultRaycastLayers, hit))
    return false;
  return hit.collider && &hit.collider->Tf() == &Tf();
}

}  // namespace tulvane
