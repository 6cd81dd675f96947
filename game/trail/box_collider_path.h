#pragma once
// Lays the invisible floor a bridging racer walks on: a solid box on layer 9
// under the racer every boxSpawnInterval seconds while running.

#include <vector>

#include "platform/core/world.h"

namespace tulvane::brindle {

class BoxColliderPath : public plat::Component {
  PLAT_COMPONENT(BoxColliderPath, plat::Component)
 public:
  std::vector<plat::Ref<plat::Object>> boxColliderObjects;
  float boxSpawnInterval = 0.5f;
  float boxColliderWorldSpaceYPos = 0;
  plat::Vec3 boxColliderCenter{0};
  plat::Vec3 boxColliderSize{1};
  plat::Ref<plat::Object> rotationTarget;
  plat::Ref<plat::Object> itemsParent;

  static void Declare(plat::TypeBuilder<BoxColliderPath>& t);
  void Update() override;
  void SpawnBox();

  bool IsRunning() const { return isRunning_; }
  void SetIsRunning(bool v) { isRunning_ = v; }

 private:
  bool isRunning_ = false;
  bool wasRunning_ = false;  // laying in the last frame: a bridge going on
};

}  // namespace tulvane::brindle
