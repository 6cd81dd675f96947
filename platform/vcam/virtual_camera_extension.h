#pragma once
// A component beside a virtual camera that adjusts its state after each
// pipeline stage.

#include "platform/core/component.h"
#include "platform/vcam/camera_state.h"

namespace plat {

class VirtualCamera;

class VirtualCameraExtension : public Component {
  PLAT_COMPONENT(VirtualCameraExtension, Component)
 public:
  // Called on enabled extensions after each stage of the live camera, with
  // the frame's game delta time.
  virtual void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage,
                                         CameraState& state, float deltaTime) = 0;
};

}  // namespace plat
