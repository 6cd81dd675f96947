/*
 * Ends the level as won or lost, depending on isPlayer, when this object is clicked. A click is a
 * press and a release that both hit the object by a ray from the main camera.
 */
#include "framework/camera/pav_winner_controller.h"

#include "framework/level/pav_level_manager.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/queries.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual::cam {

PLAT_REGISTER(PavWinnerController);

bool PavWinnerController::IsOnThisObject(plat::Vec2 screenPoint) const {
  plat::Camera* camera = plat::Camera::Main();
  if (!camera) return false;
  plat::Ray ray = camera->ScreenPointToRay(plat::Vec3(screenPoint, 0));
  plat::RaycastHit hit;
  if (!plat::Physics::Raycast(ray.origin, ray.direction, plat::kInfinity,
                              plat::Physics::kDefaultRaycastLayers, hit))
    return false;
  // A hit reported for another object, even a child of this one, does not count.
  return hit.object == &Obj();
}

void PavWinnerController::Update() {
  // The UI is tested only at the press, so a press that begins on the UI can never become a click.
  if (plat::Input::PointerDown())
    pressedOnObject_ =
        !plat::UiSystem::IsPointerOverUi() && IsOnThisObject(plat::Input::PointerPosition());
  if (plat::Input::PointerReleased()) {
    bool click = pressedOnObject_ && IsOnThisObject(plat::Input::PointerPosition());
    // Cleared on every release, so each click needs a press of its own.
    pressedOnObject_ = false;
    if (click) OnPointerClick();
  }
}

void PavWinnerController::OnPointerClick() {
  if (isPlayer)
    PavLevelManager::Instance()->Win();
  else
    PavLevelManager::Instance()->Fail();
}

}  // namespace tulvane::hypercasual::cam
