/*
 * Each late update walks the enabled brains; a brain asks the system for the enabled camera that
 * ranks highest, runs that camera's stages and copies the resulting pose and field of view to its
 * own object. A camera carries its damped position from frame to frame in its own transform, so
 * UpdateState reads the transform first and writes it last. Cameras that are not picked are not
 * updated and stay where they are. Cameras and brains enter the system as raw pointers in Awake,
 * so OnDestroy has to take them out again.
 */
#include "platform/vcam/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/vcam/virtual_camera_brain.h"
#include "platform/vcam/virtual_camera_extension.h"

namespace plat {
namespace {
template <class T>
void RemoveFrom(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
// ln(100): the share of the gap left after `damping` seconds is 1 %.
constexpr float kDampingRate = 4.60517019f;
// Share of the remaining gap to close in this step. The exponential makes the result independent
// of the frame rate: with damping 1, a step of 0.5 s closes 0.9 of the gap, and two of them leave
// 0.1 * 0.1 = 1 %, as one step of 1 s does. Zero damping returns early, before the division.
float Approach(float dt, float damping, bool snap) {
  if (snap || damping <= 0) return 1;
  return 1 - std::exp(-kDampingRate * dt / damping);
}
}  // namespace

void VirtualCamera::Declare(TypeBuilder<VirtualCamera>& t) {
  t.Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("priority", &VirtualCamera::priority)
      .Range(-1000000, 1000000)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Range(-1e6, 1e6)
      .Field("binding", &VirtualCamera::binding)
      .Range(0, 1)
      .Field("damping", &VirtualCamera::damping)
      .Range(0, 100)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Range(1, 179);
}

void VirtualCamera::Awake() {
  auto& s = VirtualCameraSystem::Get();
  // A second Awake must not list the camera twice.
  if (std::find(s.cameras.begin(), s.cameras.end(), this) == s.cameras.end())
    s.cameras.push_back(this);
  // Gives State() the object's own pose until the first UpdateState.
  state_.rawPosition = Tf().Position();
  state_.rawOrientation = Tf().Rotation();
}
void VirtualCamera::OnEnable() {
  // A new number at each enabling, so a camera switched off and on again wins a tie over one of
  // equal priority that stayed on.
  activation_ = VirtualCameraSystem::Get().nextActivation++;
}
void VirtualCamera::OnDestroy() {
  RemoveFrom(VirtualCameraSystem::Get().cameras, this);
}

bool VirtualCamera::IsLive() const {
  return VirtualCameraSystem::Get().IsLive(*this);
}

void VirtualCamera::RunExtensions(CameraStage stage, float dt) {
  for (VirtualCameraExtension* e : Obj().GetComponents<VirtualCameraExtension>()) {
    if (!e->Enabled()) continue;
    // state_ goes by reference: what an extension changes after the body stage is what the aim
    // stage then reads.
    GetWorld().SafeCall(e, "PostPipelineStageCallback",
                        [&] { e->PostPipelineStageCallback(*this, stage, state_, dt); });
  }
}

void VirtualCamera::UpdateState(float dt, bool snap) {
  // Start from where this camera was left last frame.
  CameraState s;
  s.rawPosition = Tf().Position();
  s.rawOrientation = Tf().Rotation();
  s.fieldOfView = fieldOfView;
  // referenceUp is +Y and hasLookAt false again from here, so an extension that tilts the up
  // vector must do it each frame at the body stage, before aiming uses it.
  state_ = s;

  if (Object* f = follow.Get()) {
    // With the default offset (0, 5, -10) and a target turned 180 degrees about Y, kTarget gives
    // (0, 5, 10), still behind the target; kWorld keeps (0, 5, -10).
    Vec3 offset =
        binding == FollowBinding::kTarget ? f->Tf().Rotation() * followOffset : followOffset;
    Vec3 desired = f->Tf().Position() + offset;
    Vec3 p = state_.rawPosition;
    for (int i = 0; i < 3; ++i) p[i] += (desired[i] - p[i]) * Approach(dt, damping[i], snap);
    state_.rawPosition = p;
  }
  RunExtensions(CameraStage::kBody, dt);

  if (Object* l = lookAt.Get()) {
    state_.hasLookAt = true;
    state_.referenceLookAt = l->Tf().Position();
    Vec3 dir = state_.referenceLookAt - state_.rawPosition;
    // Aims from the position the body stage and its extensions left. A target closer than 1e-5
    // gives no usable direction, and the orientation from the transform stays.
    if (glm::length(dir) > 1e-5f) state_.rawOrientation = LookRotation(dir, state_.referenceUp);
  }
  RunExtensions(CameraStage::kAim, dt);
  RunExtensions(CameraStage::kNoise, dt);
  RunExtensions(CameraStage::kFinalize, dt);

  Tf().SetPositionAndRotation(state_.FinalPosition(), state_.FinalOrientation());
}

// --- Brain and system -------------------------------------------------------------

void VirtualCameraBrain::Awake() {
  auto& s = VirtualCameraSystem::Get();
  if (std::find(s.brains.begin(), s.brains.end(), this) == s.brains.end()) s.brains.push_back(this);
}
void VirtualCameraBrain::OnDestroy() {
  RemoveFrom(VirtualCameraSystem::Get().brains, this);
}

bool VirtualCameraBrain::IsLive(const VirtualCamera& c) const {
  return live_.Get() == &c;
}

void VirtualCameraBrain::UpdateCamera(float dt) {
  VirtualCamera* next = VirtualCameraSystem::Get().Highest();
  // Must be compared before live_ is overwritten. A newly picked camera jumps to its place instead
  // of gliding from wherever it was left. With no camera to pick, live_ becomes null and this
  // object stays put, so the next camera snaps too, even if it is the same one.
  bool snap = next != live_.Get();
  live_ = next;
  if (!next) return;
  next->UpdateState(dt, snap);
  const CameraState& s = next->State();
  Tf().SetPositionAndRotation(s.FinalPosition(), s.FinalOrientation());
  if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = s.fieldOfView;
}

VirtualCameraSystem& VirtualCameraSystem::Get() {
  return World::Get().RequireSystem<VirtualCameraSystem>();
}

VirtualCamera* VirtualCameraSystem::Highest() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras) {
    if (!c->IsActiveAndEnabled()) continue;
    // Both comparisons are strict. Of two cameras at priority 10 with activation 3 and 7, the one
    // with 7 wins whatever their order in the list.
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->ActivationOrder() > best->ActivationOrder()))
      best = c;
  }
  return best;
}

bool VirtualCameraSystem::IsLive(const VirtualCamera& c) const {
  // A disabled brain keeps its live_ reference, so its own answer is not enough.
  for (VirtualCameraBrain* b : brains)
    if (b->IsActiveAndEnabled() && b->IsLive(c)) return true;
  return false;
}

void VirtualCameraSystem::LateUpdate() {
  float dt = Time::DeltaTime();
  // Indexed, since a brain that wakes during an update is appended to this vector and could
  // invalidate iterators.
  for (std::size_t i = 0; i < brains.size(); ++i)
    if (brains[i]->IsActiveAndEnabled()) brains[i]->UpdateCamera(dt);
}

PLAT_REGISTER(VirtualCamera);
PLAT_REGISTER(VirtualCameraBrain);

}  // namespace plat
