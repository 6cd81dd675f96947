#pragma once
// A virtual camera: a placement computed each frame from follow and look-at
// targets. The enabled one with the highest priority (the latest enabled on
// a tie) is live and drives the real camera through a VirtualCameraBrain.
//
// Stages: body (follow: the target's position plus an offset, approached
// with damping), aim (look at the look-at target), noise (none), finalize;
// extensions on the camera's object run after each.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/vcam/camera_state.h"

namespace plat {

class Object;

enum class FollowBinding {
  kWorld = 0,   // offset in world axes
  kTarget = 1,  // offset in the target's own axes
};

class VirtualCamera : public Component {
  PLAT_COMPONENT(VirtualCamera, Component)
 public:
  Ref<Object> follow;
  Ref<Object> lookAt;
  int priority = 10;
  Vec3 followOffset{0, 5, -10};
  FollowBinding binding = FollowBinding::kWorld;
  // Seconds to close about 99 % of the gap along each world axis; 0 snaps.
  Vec3 damping{1, 1, 1};
  float fieldOfView = 60;

  static void Declare(TypeBuilder<VirtualCamera>& t);
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  Object* Follow() const { return follow.Get(); }
  void SetFollow(Object* o) { follow = o; }
  Object* LookAt() const { return lookAt.Get(); }
  void SetLookAt(Object* o) { lookAt = o; }

  // Whether some brain shows this camera now.
  bool IsLive() const;
  const CameraState& State() const { return state_; }
  std::uint64_t ActivationOrder() const { return activation_; }

  // Runs the pipeline for one frame; `snap` skips damping (first live frame).
  void UpdateState(float deltaTime, bool snap);

 private:
  void RunExtensions(CameraStage stage, float deltaTime);
  CameraState state_;
  std::uint64_t activation_ = 0;
};

}  // namespace plat
