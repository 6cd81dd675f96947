#pragma once
// Stops the game the first time the user's racer walks in and shows how to
// throw; the release that throws resumes it and removes the area.

#include "platform/core/world.h"

namespace tulvane::brindle {

class RollThrowGuidanceArea : public plat::Component {
  PLAT_COMPONENT(RollThrowGuidanceArea, plat::Component)
 public:
  plat::Ref<plat::Object> rollThrowGuidanceUI;
  bool isGuidanceUIOpen = false;

  static void Declare(plat::TypeBuilder<RollThrowGuidanceArea>& t);
  void Start() override;
  void Update() override;
  void OnTriggerEnter(plat::Collider& other) override;
};

}  // namespace tulvane::brindle
