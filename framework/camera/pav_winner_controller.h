#pragma once
// A demo control that ends the level when its object is tapped or clicked:
// won when isPlayer is set, lost otherwise, through the level manager. A
// click is a press and a release of the primary pointer both on this
// object's collider (a ray from the main camera), the press not on the UI.
//
// The level manager is resolved as a service: a scene using this control
// holds a configured one (with its panel), as the boot scene does, or one is
// made without a panel.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tulvane::hypercasual::cam {

class PavWinnerController : public plat::Component {
  PLAT_COMPONENT(PavWinnerController, plat::Component)
 public:
  bool isPlayer = false;

  static void Declare(plat::TypeBuilderFor<PavWinnerController> auto& t) {
    t.Field("isPlayer", &PavWinnerController::isPlayer);
  }

  void Update() override;
  virtual void OnPointerClick();

 private:
  bool IsOnThisObject(plat::Vec2 screenPoint) const;
  bool pressedOnObject_ = false;
};

}  // namespace tulvane::hypercasual::cam
