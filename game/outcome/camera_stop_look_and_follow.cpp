#include "game/outcome/camera_stop_look_and_follow.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(CameraStopLookAndFollow);

namespace {
// Counts a wait out when its frame goes: at its end, or when it is stopped
// with its component or object.
struct PendingMark {
  std::shared_ptr<int> pending;
  ~PendingMark() { --*pending; }
};
}  // namespace

void CameraStopLookAndFollow::PostPipelineStageCallback(plat::VirtualCamera& camera,
                                                        plat::CameraStage stage, plat::CameraState&,
                                                        float) {
  if (stage != plat::CameraStage::kBody || !camera.IsLive()) return;
  virtualCameraBase = &camera;
  if (threshold <= 0) {
    // Nothing to wait for: this very frame ends without targets.
    ClearTargets();
    return;
  }
  if (*pending_ > 0) return;
  ++*pending_;
  StartRoutine(StopRoutine(pending_));
}

plat::Routine CameraStopLookAndFollow::StopRoutine(std::shared_ptr<int> pending) {
  PendingMark mark{std::move(pending)};
  co_await plat::WaitForSeconds{threshold};
  ClearTargets();
}

void CameraStopLookAndFollow::ClearTargets() {
  plat::VirtualCamera* camera = virtualCameraBase.Get();
  if (!camera) return;
  if (camera->LookAt()) camera->SetLookAt(nullptr);
  if (camera->Follow()) camera->SetFollow(nullptr);
}

void CameraStopLookAndFollow::StopAll(plat::World& world) {
  for (CameraStopLookAndFollow* s : world.FindObjectsOfType<CameraStopLookAndFollow>())
    s->SetEnabled(true);
}

}  // namespace tulvane::brindle
