#pragma once
// What a virtual camera computes each frame, stage by stage. Extensions may
// change any of it after a stage; the final placement adds the corrections.

#include "platform/core/math.h"

namespace plat {

enum class CameraStage { kBody, kAim, kNoise, kFinalize };

struct CameraState {
  Vec3 rawPosition{0};
  Quat rawOrientation{1, 0, 0, 0};
  Vec3 positionCorrection{0};
  Quat orientationCorrection{1, 0, 0, 0};
  Vec3 referenceUp{0, 1, 0};
  Vec3 referenceLookAt{0};
  bool hasLookAt = false;
  float fieldOfView = 60;

  Vec3 FinalPosition() const { return rawPosition + positionCorrection; }
  Quat FinalOrientation() const { return rawOrientation * orientationCorrection; }
};

}  // namespace plat
