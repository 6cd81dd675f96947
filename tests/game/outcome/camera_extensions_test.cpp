/*
 * Runs the camera extensions, the target follower and the rotator in a ticking world and checks
 * where they end up. CameraRig sets up one virtual camera with exact following, so a position can
 * be compared with target plus offset after a single frame. RacerInView puts a road and the user's
 * racer in place of the plain target. Tests add the extension they need to the virtual camera's
 * object, step the frames, then read that object's transform and its two targets. The time scale
 * is shared by all tests and is put back to 1 after each.
 */
#include <gtest/gtest.h>

#include "game/curl/curl_mesh_generator.h"
#include "game/outcome/camera_const_y_pos.h"
#include "game/outcome/camera_racer_in_view.h"
#include "game/outcome/camera_rotator.h"
#include "game/outcome/camera_stop_look_and_follow.h"
#include "game/outcome/target_follower.h"
#include "outcome_fixture.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/vcam/virtual_camera.h"
#include "platform/vcam/virtual_camera_brain.h"

namespace outcome_test {
namespace {

// A real camera driven by one virtual camera that follows and looks at a
// target 5 up and 10 behind, without damping.
class CameraRig : public OutcomeFixture {
 protected:
  // With damping at zero the camera reaches target plus offset within the frame; any damping would
  // make it lag and break the tight tolerances below.
  void SetUp() override {
    OutcomeFixture::SetUp();
    target = w.CreateObject("Target");
    Object* cam = w.CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    cam->AddComponent<VirtualCameraBrain>();
    vcamObject = w.CreateObject("Follow Camera");
    vcam = vcamObject->AddComponent<VirtualCamera>();
    Aim(target);
    vcam->followOffset = {0, 5, -10};
    vcam->damping = {0, 0, 0};
  }
  // Some tests pause the game and end that way. The scale is global, so without this the next test
  // would start with game time standing still.
  void TearDown() override {
    Time::SetTimeScale(1);
    OutcomeFixture::TearDown();
  }
  void Aim(Object* at) {
    vcam->SetFollow(at);
    vcam->SetLookAt(at);
  }
  // This is the virtual camera's own transform, where the extensions leave their result, not that
  // of "Main Camera".
  Vec3 CameraAt() const { return vcamObject->Tf().Position(); }

  Object* target = nullptr;
  Object* vcamObject = nullptr;
  VirtualCamera* vcam = nullptr;
};

TEST_F(CameraRig, AConstantHeightCameraStaysAtItsHeightWhileItsTargetClimbs) {
  vcamObject->AddComponent<CameraConstYPos>();  // 10 by default
  // The plain offset would give heights from 0 + 5 = 5 in the first frame to 6 + 5 = 11 in the
  // last, so the extension has to lift the camera at first and hold it down at the end.
  for (int i = 0; i <= 60; ++i) {
    target->Tf().SetPosition({0, i * 0.1f, i * 0.5f});  // up a ramp to 6
    Frame();
    EXPECT_NEAR(CameraAt().y, 10, 1e-4) << "frame " << i;
    EXPECT_NEAR(CameraAt().z, i * 0.5f - 10, 1e-4) << "it still follows along the ground";
  }
}

TEST_F(CameraRig, TheStopRoutineDropsBothTargetsAfterItsThreshold) {
  auto* stop = vcamObject->AddComponent<CameraStopLookAndFollow>();
  stop->threshold = 0.5f;
  // 0.4 s is still short of the 0.5 s threshold; the 0.2 s run below brings the total to 0.6 s and
  // past it.
  Run(0.4);
  EXPECT_EQ(vcam->Follow(), target);
  EXPECT_EQ(stop->virtualCameraBase.Get(), vcam);
  Run(0.2);
  EXPECT_EQ(vcam->Follow(), nullptr);
  EXPECT_EQ(vcam->LookAt(), nullptr);
  Vec3 stopped = CameraAt();
  // Moving the target far away shows that the camera is really detached, not merely standing still
  // beside a resting target.
  target->Tf().SetPosition({0, 0, 30});
  Run(0.2);
  EXPECT_NEAR(glm::length(CameraAt() - stopped), 0, 1e-5) << "the view stays where it is";

  // A target given again is dropped within the threshold (and a frame).
  Aim(target);
  Run(0.55);
  EXPECT_EQ(vcam->Follow(), nullptr);
  EXPECT_EQ(vcam->LookAt(), nullptr);
}

TEST_F(CameraRig, AtThresholdZeroTheTargetsGoInTheFirstLiveFrame) {
  // The threshold is left at its default here, which has to act as zero for the targets to go
  // after one frame.
  vcamObject->AddComponent<CameraStopLookAndFollow>();
  Frame();
  EXPECT_EQ(vcam->Follow(), nullptr);
  EXPECT_EQ(vcam->LookAt(), nullptr);
  // The height of the evidence is the order within the frame: the camera is first placed at offset
  // z = -10 and only then loses its targets.
  EXPECT_NEAR(CameraAt().z, -10, 1e-4) << "that frame still followed";
}

TEST_F(CameraRig, TheStopRoutineDoesNotPileUpWhileTheGameIsPaused) {
  auto* stop = vcamObject->AddComponent<CameraStopLookAndFollow>();
  stop->threshold = 0.5f;
  Frame();
  Time::SetTimeScale(0);
  Run(10);  // 600 frames in which the live camera passes its body stage
  // One wait is already pending from the frame before the pause. If each live frame started
  // another, about 600 would be waiting here.
  EXPECT_EQ(stop->PendingRoutines(), 1);
  EXPECT_EQ(vcam->Follow(), target) << "paused: no game time passed";
  Time::SetTimeScale(1);
  // The wait goes on from where the pause held it, so 0.6 s of game time is enough for the 0.5 s
  // threshold.
  Run(0.6);
  EXPECT_EQ(vcam->Follow(), nullptr);
  EXPECT_LE(stop->PendingRoutines(), 1);
}

TEST_F(CameraRig, AStopExtensionOnACameraThatIsNotLiveDoesNothing) {
  auto* stop = vcamObject->AddComponent<CameraStopLookAndFollow>();
  Object* other = w.CreateObject("Other Camera");
  auto* higher = other->AddComponent<VirtualCamera>();
  // The higher priority makes the brain choose the other camera, so the one with the extension is
  // not live.
  higher->priority = 20;
  Run(0.5);
  EXPECT_EQ(vcam->Follow(), target);
  // No routine was even started, so none is left waiting to fire once this camera becomes live.
  EXPECT_EQ(stop->PendingRoutines(), 0);
}

TEST_F(CameraRig, AContinuousFollowerKeepsItsOffsetWhateverTheTargetsRotation) {
  Object* follower = w.CreateObject("Follower");
  auto* f = follower->AddComponent<ContinuousTargetFollower>();
  f->SetTarget(target);
  f->SetOffset({0, 5, -10});
  for (int i = 0; i < 30; ++i) {
    // The target turns about two axes as it moves. An offset applied in the target's own axes
    // would swing round with it, so the constant difference shows that it is taken in world axes.
    target->Tf().SetPositionAndRotation({i * 0.3f, 1, i * 1.0f}, Euler(0, i * 37.0f, i * 11.0f));
    Frame();
    Vec3 d = follower->Tf().Position() - target->Tf().Position();
    EXPECT_NEAR(d.x, 0, 1e-4);
    EXPECT_NEAR(d.y, 5, 1e-4);
    EXPECT_NEAR(d.z, -10, 1e-4);
  }
  // One frame passes after the removal before the position is noted, so the comparison covers only
  // frames without a target.
  w.Destroy(target);
  Frame();
  Vec3 kept = follower->Tf().Position();
  Frame();
  EXPECT_NEAR(glm::length(follower->Tf().Position() - kept), 0, 1e-6) << "no target: it stays";
}

TEST_F(CameraRig, ARotatorTurnsAboutTheVerticalAtItsSpeedAndKeepsTheOtherAngles) {
  Object* o = w.CreateObject("Turntable");
  o->Tf().SetLocalEulerAngles({20, 0, 10});
  auto* r = o->AddComponent<CameraRotator>();
  // The speed is in degrees per second: 30 for one second gives 30 degrees. The starting tilt of
  // 20 and roll of 10 would show any turn about a tilted axis.
  r->speed = 30;
  Run(1);
  Vec3 e = o->Tf().LocalEulerAngles();
  EXPECT_NEAR(e.y, 30, 0.05);
  EXPECT_NEAR(e.x, 20, 0.05);
  EXPECT_NEAR(e.z, 10, 0.05);
  Time::SetTimeScale(0);
  Run(0.5);
  EXPECT_NEAR(o->Tf().LocalEulerAngles().y, 30, 0.05) << "game time: still while paused";
}

// The user's racer followed by the camera, with an opponent's curl put
// between them.
class RacerInView : public CameraRig {
 protected:
  // The base sets up the rig first, since Aim and the extensions need its virtual camera. Aim then
  // replaces the plain target with the racer, and the fixed height of 5 equals the follow offset
  // above the road.
  void SetUp() override {
    CameraRig::SetUp();
    Road(-20, 80, 10);
    user = Racer();
    Aim(user);
    inView = vcamObject->AddComponent<CameraRacerInView>();
    vcamObject->AddComponent<CameraConstYPos>()->m_YPosition = 5;
  }
  Object* user = nullptr;
  CameraRacerInView* inView = nullptr;
};

TEST_F(RacerInView, ACurlBetweenTheCameraAndTheRacerIsSeeThroughUntilItIsOutOfTheWay) {
  // The camera is near z = -10 and the user's racer near z = 0, so z = -5 puts the opponent
  // between them.
  Object* opponent = Racer("templates/opponent.json", {0, 0, -5});
  // The racers take their curls in this first frame, so it has to come before FillCurl.
  Frame();
  FillCurl(opponent, 2000);
  Pc(opponent).SetEnabled(false);  // it keeps its curl
  // With its movement off the opponent stays in the line of sight until the test moves it away.
  opponent->GetComponent<PlayerMovementController>()->SetEnabled(false);
  MeshRenderer* r = Curl(opponent).meshRenderer.Get();
  ASSERT_NE(r, nullptr);
  // Holding the original material allows a check by identity later: the renderer must get back
  // this very object, not an equal copy.
  std::shared_ptr<Material> solid = r->SharedMaterial();
  Frame();
  EXPECT_TRUE(inView->IsFaded(*r));
  EXPECT_LT(r->SharedMaterial()->color.w, 0.5f);
  EXPECT_NEAR(r->SharedMaterial()->color.x, solid->color.x, 1e-6) << "the same colour";

  opponent->Tf().SetPosition({8, 0, 30});  // out of the line of sight
  Frame();
  EXPECT_FALSE(inView->IsFaded(*r));
  EXPECT_EQ(r->SharedMaterial(), solid) << "its own material back";
}

TEST_F(RacerInView, TheCameraBacksOffAsTheRacersCurlGrowsAndKeepsItsHeight) {
  Frame();  // the racer takes its curl
  Pc(user).SetEnabled(false);
  // The racer has to stand near z = 0, because the distances below are read as the camera's -z
  // alone.
  user->GetComponent<PlayerMovementController>()->SetEnabled(false);
  Run(0.5);
  float near = -CameraAt().z;
  EXPECT_NEAR(near, 10, 0.2) << "an empty curl needs no room";
  FillCurl(user, 3000);
  // Three seconds leave the camera time to ease back before its distance is measured.
  Run(3);
  float far = -CameraAt().z;
  // Both bounds matter: the camera must back off by more than 2, yet by no more than maxPullBack.
  EXPECT_GT(far, near + 2);
  EXPECT_LE(far, near + inView->maxPullBack + 1e-3);
  EXPECT_NEAR(CameraAt().y, 5, 1e-4);
}

TEST_F(RacerInView, TheCameraStopsFollowingARacerThatFellIntoTheWater) {
  // The box spans x from 3 to 18 and its top is at y = -2, so a racer leaving the right edge of
  // the 10 wide road at x = 5 drops into it.
  auto* edge = Volume<FailColliders>("Edge Water", {10.5f, -3, 35}, {15, 2, 90});
  auto* stop = vcamObject->AddComponent<CameraStopLookAndFollow>();
  stop->threshold = 0.3f;
  // Left on, the extension would drop the targets 0.3 s after the start, long before the fall.
  stop->SetEnabled(false);  // until the fall
  Frame();
  // The joystick component is switched off so that the value set by hand goes on steering to the
  // right.
  user->GetComponent<PlayerMovementJoystickInput>()->SetEnabled(false);
  user->GetComponent<PlayerMovementController>()->SetHorizontal(1);
  ASSERT_TRUE(RunUntil([&] { return stop->Enabled(); }, 6)) << "switched on by the fall";
  EXPECT_EQ(Sf(user).State(), GameState::Fail);
  // The wait starts when the extension is switched on, so it is counted from the fall, with 0.1 s
  // to spare.
  Run(stop->threshold + 0.1);
  EXPECT_EQ(vcam->Follow(), nullptr);
  EXPECT_EQ(vcam->LookAt(), nullptr);
  Vec3 at = CameraAt();
  Run(1);
  EXPECT_NEAR(glm::length(CameraAt() - at), 0, 1e-4) << "the view stays above the water";
  EXPECT_NEAR(at.y, 5, 1e-4);
  EXPECT_LT(user->Tf().Position().y, edge->waterSurfaceY);
}

}  // namespace
}  // namespace outcome_test
