/*
 * Pauses the game through the global time scale: the trigger sets it to 0, and Update then waits
 * for a pointer release, destroys the guidance and the area, and sets it back to 1.
 */
#include "game/racer/roll_throw_guidance_area.h"

#include "game/racer/layers.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"

namespace tulvane::brindle {

PLAT_REGISTER(RollThrowGuidanceArea);

void RollThrowGuidanceArea::Declare(plat::TypeBuilder<RollThrowGuidanceArea>& t) {
  t.Field("rollThrowGuidanceUI", &RollThrowGuidanceArea::rollThrowGuidanceUI)
      .Field("isGuidanceUIOpen", &RollThrowGuidanceArea::isGuidanceUIOpen);
}

void RollThrowGuidanceArea::Start() {
  if (rollThrowGuidanceUI) rollThrowGuidanceUI->SetActive(false);
  isGuidanceUIOpen = false;
}

void RollThrowGuidanceArea::OnTriggerEnter(plat::Collider& other) {
  // Other racers pass through without effect, and an open guidance is not opened again.
  if (isGuidanceUIOpen || !other.Obj().CompareTag(Tags::Player)) return;
  isGuidanceUIOpen = true;
  if (rollThrowGuidanceUI) rollThrowGuidanceUI->SetActive(true);
  plat::Time::SetTimeScale(0);
}

void RollThrowGuidanceArea::Update() {
  // Releases before the guidance opens are ignored, so ordinary steering cannot remove the area.
  if (!isGuidanceUIOpen || !plat::Input::PointerReleased()) return;
  if (rollThrowGuidanceUI) GetWorld().Destroy(rollThrowGuidanceUI.Get());
  GetWorld().Destroy(&Obj());
  plat::Time::SetTimeScale(1);
}

}  // namespace tulvane::brindle
