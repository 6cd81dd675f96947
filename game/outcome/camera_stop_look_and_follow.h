#pragma once
// Drops its virtual camera's look-at and follow targets `threshold` seconds
// (game time) after the camera goes live, so the view stays where it is; a
// target set again later is dropped within `threshold` seconds as well.
//
// Each frame the live camera passes its body stage asks for a clearing
// wait, but at most one is pending: waits in game time do not end while the
// game is paused, and one a frame would pile up for as long as the pause
// lasts.

#include <memory>

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/vcam/virtual_camera.h"
#include "platform/vcam/virtual_camera_extension.h"

namespace tulvane::brindle {

class CameraStopLookAndFollow : public plat::VirtualCameraExtension {
  PLAT_COMPONENT(CameraStopLookAndFollow, plat::VirtualCameraExtension)
 public:
  float threshold = 0;
  plat::Ref<plat::VirtualCamera> virtualCameraBase;

  static void Declare(plat::TypeBuilderFor<CameraStopLookAndFollow> auto& t) {
    t.Field("threshold", &CameraStopLookAndFollow::threshold)
        .Range(0, 1e6)
        .Field("virtualCameraBase", &CameraStopLookAndFollow::virtualCameraBase);
  }
  void PostPipelineStageCallback(plat::VirtualCamera& camera, plat::CameraStage stage,
                                 plat::CameraState& state, float deltaTime) override;

  // Clearing waits started and not yet over (0 or 1).
  int PendingRoutines() const { return *pending_; }

  // Switches on every stop extension of the world: the cameras stop
  // following where they are (the user's racer has gone into the water).
  static void StopAll(plat::World& world);

 private:
  plat::Routine StopRoutine(std::shared_ptr<int> pending);
  void ClearTargets();
  // Shared with the pending wait, which counts itself out however it ends.
  std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

}  // namespace tulvane::brindle
