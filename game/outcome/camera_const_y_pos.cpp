/*
 * Overwrites the height of the raw camera position in the body stage, leaving x, z and the other
 * stages alone.
 */
#include "game/outcome/camera_const_y_pos.h"

#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(CameraConstYPos);

void CameraConstYPos::PostPipelineStageCallback(plat::VirtualCamera&, plat::CameraStage stage,
                                                plat::CameraState& state, float) {
  if (stage == plat::CameraStage::kBody) state.rawPosition.y = m_YPosition;
}

}  // namespace tulvane::brindle
