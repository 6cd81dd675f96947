#pragma once
// Keeps its virtual camera at a fixed height: the camera follows its target
// across the ground but never climbs or sinks with it.

#include "platform/vcam/virtual_camera_extension.h"

namespace tulvane::brindle {

class CameraConstYPos : public plat::VirtualCameraExtension {
  PLAT_COMPONENT(CameraConstYPos, plat::VirtualCameraExtension)
 public:
  float m_YPosition = 10;

  static void Declare(plat::TypeBuilderFor<CameraConstYPos> auto& t) {
    t.Field("m_YPosition", &CameraConstYPos::m_YPosition).Range(-1e6, 1e6);
  }
  void PostPipelineStageCallback(plat::VirtualCamera& camera, plat::CameraStage stage,
                                 plat::CameraState& state, float deltaTime) override;
};

}  // namespace tulvane::brindle
