#include "platform/vcam/virtual_camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/vcam/virtual_camera_brain.h"
#include "platform/vcam/virtual_camera_extension.h"

namespace {
using namespace plat;

// Keeps the camera at one height after the body stage, and notes each call.
class HeightLock : public VirtualCameraExtension {
  PLAT_COMPONENT(HeightLock, VirtualCameraExtension)
 public:
  float height = 10;
  std::vector<CameraStage> stages;
  std::vector<bool> live;
  float lastDelta = -1;
  void PostPipelineStageCallback(VirtualCamera& cam, CameraStage stage, CameraState& state,
                                 float dt) override {
    stages.push_back(stage);
    live.push_back(cam.IsLive());
    lastDelta = dt;
    if (stage == CameraStage::kBody) state.rawPosition.y = height;
  }
};

struct Rig {
  World w;
  Object* target = w.CreateObject("Target");
  Object* camObj = w.CreateObject("Main Camera");
  Object* vcamObj = w.CreateObject("Vcam");
  VirtualCamera* vcam = vcamObj->AddComponent<VirtualCamera>();
  Rig() {
    camObj->AddComponent<Camera>();
    camObj->AddComponent<VirtualCameraBrain>();
    vcam->follow = target;
    vcam->lookAt = target;
    vcam->followOffset = {0, 5, -10};
    vcam->damping = {0, 0, 0};
  }
};

TEST(VirtualCamera, CallsExtensionsAfterEachStage) {
  Rig r;
  auto* ext = r.vcamObj->AddComponent<HeightLock>();
  r.w.Tick(0.02);
  const std::vector<CameraStage> order = {CameraStage::kBody, CameraStage::kAim,
                                          CameraStage::kNoise, CameraStage::kFinalize};
  EXPECT_EQ(ext->stages, order);
  EXPECT_EQ(ext->live, std::vector<bool>(4, true));
  EXPECT_FLOAT_EQ(ext->lastDelta, 0.02f);
  // The body's change reaches the aim and the real camera: it sits at height
  // 10 and looks down at the target from there.
  Vec3 p = r.camObj->Tf().Position();
  EXPECT_NEAR(p.y, 10, 1e-5);
  EXPECT_NEAR(p.z, -10, 1e-5);
  Vec3 toTarget = glm::normalize(-p);
  EXPECT_NEAR(glm::dot(r.camObj->Tf().Forward(), toTarget), 1, 1e-5);
  // A disabled extension is skipped.
  ext->SetEnabled(false);
  r.w.Tick(0.02);
  EXPECT_EQ(ext->stages.size(), 4u);
}

TEST(VirtualCamera, FollowsWithDampingAndTheHighestPriorityIsLive) {
  Rig r;
  r.vcam->damping = {1, 1, 1};
  r.w.Tick(0.02);  // the first live frame snaps
  EXPECT_NEAR(r.camObj->Tf().Position().z, -10, 1e-5);
  r.target->Tf().SetPosition({0, 0, 10});
  r.w.Tick(0.25);  // about 90 % of the way after half the damping time
  r.w.Tick(0.25);
  float z = r.camObj->Tf().Position().z;
  EXPECT_GT(z, -10 + 0.85f * 10);
  EXPECT_LT(z, 0);

  Object* other = r.w.CreateObject("Other");
  other->Tf().SetPosition({50, 50, 50});
  auto* high = other->AddComponent<VirtualCamera>();
  high->priority = 20;
  r.w.Tick(0.02);
  EXPECT_TRUE(high->IsLive());
  EXPECT_FALSE(r.vcam->IsLive());
  EXPECT_EQ(r.camObj->Tf().Position(), Vec3(50, 50, 50));  // no targets: stays put
  high->SetEnabled(false);
  r.w.Tick(0.02);
  EXPECT_TRUE(r.vcam->IsLive());
  // Dropping the targets leaves the view where it is.
  r.vcam->SetFollow(nullptr);
  r.vcam->SetLookAt(nullptr);
  Vec3 before = r.camObj->Tf().Position();
  r.target->Tf().SetPosition({0, 0, 100});
  r.w.Tick(0.02);
  EXPECT_EQ(r.camObj->Tf().Position(), before);
}

}  // namespace
