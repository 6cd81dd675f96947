/*
 * Runs racers built from templates through simulated frames and checks how their state, scraper,
 * curl, bridge boxes, trail and movement answer to the road and to input. A test lays road as
 * stretches along z, creates a racer, and steps time by single frames, by seconds or until a
 * condition holds within a time limit. Most tests run one frame before they fill the curl or force
 * a state, so that the parts have started. Some states are set by hand and others are reached by
 * walking, which makes the length of each road part of the case.
 */
#include "game/racer/racer_fixture.h"

namespace racer_test {
namespace {

TEST_F(RacerFixture, WaitsUntilItsSideDetectorFirstSeesGround) {
  Object* r = Racer("templates/racer.json", {0, 0, -20});  // nothing under it
  auto* body = r->GetComponent<RigidBody>();
  body->SetUseGravity(false);  // hold it in the air
  auto* scraper = r->GetComponentInChildren<ContinuousCircleScrapper>(true);
  Run(0.3);
  EXPECT_FALSE(Pc(r).isInitialized);
  // In a running frame the Jump state would switch the scraper off, so a scraper that is still on
  // shows that the controller decides nothing yet.
  Sf(r).SetState(GameState::Jump);
  Run(0.1);
  EXPECT_TRUE(scraper->Enabled()) << "no scraper switching while waiting";
  // Back to Idle before the road appears, so that the first frame that runs is not one of a jump.
  Sf(r).SetState(GameState::Idle);
  Road(-30, -10);
  Run(0.1);
  EXPECT_TRUE(Pc(r).isInitialized);
}

TEST_F(RacerFixture, StateHandlersRunOnlyOnAChange) {
  Road(-5, 50);
  Object* r = Racer();
  Frame();
  int changes = 0;
  // Added after the first frame, so that the count holds only the changes made below.
  Sf(r).OnStateChanged.Add([&](GameState) { ++changes; });
  Sf(r).SetState(GameState::Idle);
  EXPECT_EQ(changes, 0);
  Sf(r).SetState(GameState::Hit);
  Sf(r).SetState(GameState::Hit);
  EXPECT_EQ(changes, 1);
}

TEST_F(RacerFixture, OverAGapWithAnEmptyCurlItJumpsAndLandsAcrossANarrowOne) {
  Road(-5, 10);
  Road(12, 40);  // 2 units: well inside the 3.5-unit jump
  Object* r = Racer();
  // Fetched before the jump, so the checks below follow this one copy through its flight and its
  // return.
  Object* copy = Pc(r).plowCopy.Get();
  ASSERT_TRUE(RunUntil([&] { return Sf(r).State() == GameState::Jump; }, 3));
  EXPECT_TRUE(copy->ActiveSelf()) << "the plow copy flies off";
  EXPECT_FALSE(r->GetComponent<RigidBody>()->UseGravity());
  // The frame that starts the jump has decided on its scraper while the state was not yet Jump, so
  // the switch-off comes one frame later.
  Frame();
  EXPECT_FALSE(r->GetComponentInChildren<ContinuousCircleScrapper>(true)->Enabled()) << "scraper off while jumping";
  ASSERT_TRUE(RunUntil([&] { return Sf(r).State() != GameState::Jump; }, 2));
  EXPECT_EQ(Sf(r).State(), GameState::Idle);
  Run(0.5);
  EXPECT_FALSE(copy->ActiveSelf()) << "the plow is back 0.35 s after landing";
  EXPECT_NEAR(r->Tf().Position().y, 0, 0.05f);
}

TEST_F(RacerFixture, AWideGapEndsInFailAndTheRacerFalls) {
  Road(-5, 10);
  // The gap from 10 to 18 is 8 units wide, more than twice the length of a jump, so no landing can
  // save the racer.
  Road(18, 40);
  Object* r = Racer();
  ASSERT_TRUE(RunUntil([&] { return Sf(r).State() == GameState::Fail; }, 4));
  EXPECT_TRUE(r->GetComponentInChildren<PlayerCharacterAnimationController>(true)->IsDead());
  EXPECT_FALSE(Pc(r).Enabled());
  // Taken at the moment of failing, so that the fall is measured from there and not from the
  // height of the road.
  float y = r->Tf().Position().y;
  Run(0.5);
  EXPECT_LT(r->Tf().Position().y, y - 0.5f) << "falls with gravity";
  EXPECT_TRUE(r->GetComponent<PlayerMovementController>()->Enabled()) << "a failed racer keeps walking";
}

TEST_F(RacerFixture, ALandingCheckActsOnceAndOnlyWhileStillJumping) {
  Road(-5, 40);
  Object* r = Racer();
  Frame();
  auto* anim = r->GetComponentInChildren<PlayerCharacterAnimationController>(true);
  Sf(r).SetState(GameState::Jump);
  Sf(r).SetState(GameState::Idle);
  // The second jump starts while the landing check of the first has not fired; two subscribed
  // checks would land the racer twice.
  Sf(r).SetState(GameState::Jump);
  EXPECT_EQ(anim->OnJumpEvent.Count(), 1u) << "one landing check per jump";
  Sf(r).SetState(GameState::Hit);  // hit in the air before the clip lands
  // Raises the clip's landing event by hand. The check must leave the Hit state alone and still be
  // gone from the event afterwards.
  anim->OnJump();
  EXPECT_EQ(Sf(r).State(), GameState::Hit) << "a hit racer is not landed";
  EXPECT_EQ(anim->OnJumpEvent.Count(), 0u);
}

TEST_F(RacerFixture, AReleaseStopsTheBridgeAndTheCurlForThatFrame) {
  Road(-5, 5);
  Object* r = Racer();
  Frame();
  FillCurl(r, 720);
  // Waits until the bridge is really being laid: boxes on, and a curl that runs without
  // increasing, which means it is unwinding. A release before that would leave nothing to stop.
  ASSERT_TRUE(RunUntil([&] { return Boxes(r).IsRunning() && Curl(r).IsRunning() && !Curl(r).IsIncreasing(); }, 3));
  Object* before = Trail(r).trailObject.Get();
  ASSERT_NE(before, nullptr);
  Input::Raw().PointerDown({500, 500});
  // A frame between press and release lets the game see the touch before it ends.
  Frame();
  Input::Raw().PointerUp({500, 500});
  // The controller sees the release in the frame after the movement
  // controller noted it, or in the same one: the engine does not order them.
  ASSERT_TRUE(RunUntil([&] { return Pc(r).Throws() == 1; }, 0.1));
  // The throw takes the material: the bridge and the new, empty curl stop.
  EXPECT_FALSE(Boxes(r).IsRunning());
  EXPECT_FALSE(Trail(r).IsRunning());
  EXPECT_TRUE(IsAlive(before)) << "the strip laid so far stays";
  EXPECT_TRUE(Curl(r).IsEmpty());
  EXPECT_FALSE(Curl(r).IsRunning());
}

TEST_F(RacerFixture, AReleaseWithAnEmptyCurlThrowsNothing) {
  Road(-5, 40);
  Object* r = Racer();
  Frame();
  Input::Raw().PointerDown({500, 500});
  Frame();
  Input::Raw().PointerUp({500, 500});
  Run(0.1);
  EXPECT_TRUE(Curl(r).IsEmpty());
  EXPECT_EQ(Pc(r).curlMeshGenerator.Get(), &Curl(r));
  EXPECT_FALSE(Boxes(r).IsRunning());
  EXPECT_EQ(Sf(r).State(), GameState::Idle);
}

TEST_F(RacerFixture, GroundedButNotSideGroundedLaysTheBridgeWithoutUnwinding) {
  Road(-5, 5);
  Object* r = Racer();
  Frame();
  FillCurl(r, 720);
  Run(0.2);  // the side composite reads its rays one step late at first
  // Walk to where the side rays (0.75 ahead) have left the road but the
  // ground ray has not.
  ASSERT_TRUE(RunUntil([&] { return !Pc(r).IsLeftRightGrounded() && Pc(r).IsGrounded(); }, 2));
  // The condition above reads the detectors; the controller needs one more frame to act on what
  // they say.
  Frame();
  // The racer has walked on during that frame, so the case is checked again before its results are
  // judged. The material matters as well: with an empty curl the racer would stop laying here.
  ASSERT_TRUE(Pc(r).IsGrounded()) << "still on the road: " << r->Tf().Position().z;
  ASSERT_FALSE(Curl(r).IsEmpty());
  EXPECT_TRUE(Boxes(r).IsRunning());
  EXPECT_TRUE(Trail(r).IsRunning());
  EXPECT_FALSE(Curl(r).IsRunning()) << "the curl does not unwind while grounded";
}

TEST_F(RacerFixture, BoxesComeEveryHalfSecondUnderTheRacersParentOnLayerNine) {
  Road(-5, 60);
  Object* r = Racer();
  Frame();
  auto& boxes = Boxes(r);
  Pc(r).SetEnabled(false);  // the box path alone, without the controller's per-frame say
  std::vector<double> times;
  boxes.SetIsRunning(true);
  double start = Time::Now();
  for (int i = 0; i < 150; ++i) {
    // Switching off at 1.2 s does not cancel the box already due at 1.5 s. That gives boxes at 0,
    // 0.5, 1.0 and 1.5 s and none at 2.0, and the 150 frames must reach past the last one.
    if (Time::Now() - start >= 1.2) boxes.SetIsRunning(false);
    std::size_t before = boxes.boxColliderObjects.size();
    Frame();
    if (boxes.boxColliderObjects.size() > before) times.push_back(Time::Now() - start);
  }
  // Must stop the test on a mismatch, since the loop below reads four entries.
  ASSERT_EQ(times.size(), 4u);
  const double expected[] = {0, 0.5, 1.0, 1.5};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(times[i], expected[i], 0.05) << i;
  Object* parent = w.Find("Racer-BoxColliders");
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->Tf().ChildCount(), 4);
  Object* box = boxes.boxColliderObjects[0].Get();
  EXPECT_EQ(box->Name(), "Box Collider");
  EXPECT_EQ(box->Layer(), Layers::BoxCollider);
  EXPECT_FLOAT_EQ(box->Tf().Position().y, boxes.boxColliderWorldSpaceYPos);
}

// A later bridge starts with a box under the racer at once, not an interval
// later; one still pending from the last bridge is not doubled.
TEST_F(RacerFixture, EveryBridgeGetsItsFirstBoxAtOnce) {
  Road(-5, 60);
  Object* r = Racer();
  Frame();
  auto& boxes = Boxes(r);
  Pc(r).SetEnabled(false);
  struct Case {
    const char* name;
    double pause;        // seconds between two bridges
    double firstBoxBy;   // the second bridge's first box comes within this
  };
  // The first bridge runs for 0.7 s: boxes at 0 and 0.5 s, the next one due at 1.0. After a pause
  // of 1.0 s the second bridge starts at 1.7 with nothing pending and gets its box at once. After
  // 0.2 s it starts at 0.9 and the pending box, about 0.1 s away, serves as its first.
  for (Case c : {Case{"after the pending box has come", 1.0, 0.04},
                 Case{"while a box is still pending", 0.2, 0.35}}) {
    boxes.SetIsRunning(true);
    Run(0.7);
    boxes.SetIsRunning(false);
    Run(c.pause);
    std::size_t before = boxes.boxColliderObjects.size();
    boxes.SetIsRunning(true);
    double start = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return boxes.boxColliderObjects.size() > before; }, 1)) << c.name;
    EXPECT_LE(Time::Now() - start, c.firstBoxBy) << c.name;
    before = boxes.boxColliderObjects.size();
    // Shorter than the half-second interval, so a second box within this time could only be a
    // doubled one.
    Run(0.3);
    EXPECT_EQ(boxes.boxColliderObjects.size(), before) << c.name << ": then one each interval";
    boxes.SetIsRunning(false);
    // Lets the box still pending come, so that the next case starts with none left over.
    Run(1.0);
  }
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST_F(RacerFixture, TouchSteeringStartsAtTheMarginAndSaturates) {
  Road(-5, 60);
  Object* r = Racer();
  Frame();
  auto* m = r->GetComponent<PlayerMovementController>();
  Input::Raw().PointerDown({20, 500});
  Frame();
  Input::Raw().PointerMove({420, 500});
  Frame();
  EXPECT_NEAR(m->Horizontal(), 0.8f, 1e-5);
  // The drag of 400 gave 0.8. In plain proportion to the pressed point 480 would give 0.96, but
  // the full 1 is expected.
  Input::Raw().PointerMove({500, 500});
  Frame();
  EXPECT_FLOAT_EQ(m->Horizontal(), 1);
  Input::Raw().PointerUp({500, 500});
  Frame();
  EXPECT_FLOAT_EQ(m->Horizontal(), 0);
}

TEST_F(RacerFixture, TheUnrollTargetSnapsTheRacerOntoItFacingItsForward) {
  Road(-5, 60);
  Object* target = w.CreateObject("UnrollTarget");
  target->SetTag("UnrollTarget");
  target->Tf().SetPosition({1, 0, 6});
  target->Tf().SetRotation(Euler(0, 20, 0));
  Object* r = Racer();
  Frame();
  Sf(r).SetState(GameState::Success);
  auto* m = r->GetComponent<PlayerMovementController>();
  ASSERT_TRUE(RunUntil([&] { return m->isUnrolling; }, 3));
  // Checked as soon as unrolling begins, because the racer does not stay on the spot.
  EXPECT_NEAR(r->Tf().Position().x, 1, 1e-3);
  EXPECT_NEAR(r->Tf().Position().z, 6, 1e-3);
  EXPECT_LT(AngleBetween(r->Tf().Rotation(), Euler(0, 20, 0)), 0.1f);
  m->SetHorizontal(1);
  Run(0.5);
  EXPECT_LT(AngleBetween(r->Tf().Rotation(), Euler(0, 20, 0)), 0.1f) << "steering is ignored once unrolling";
}

TEST_F(RacerFixture, TheFinishUnrollEndsWhenTheCurlRunsOutOverAGap) {
  Road(-5, 3);
  Object* r = Racer();
  Frame();
  // A small fill on a short road, so that the curl runs out over the gap. In any state but Success
  // that would start a jump.
  FillCurl(r, 90);
  Sf(r).SetState(GameState::Success);
  ASSERT_TRUE(RunUntil([&] { return !Pc(r).Enabled(); }, 4));
  EXPECT_TRUE(Curl(r).IsEmpty());
  EXPECT_FALSE(r->GetComponent<PlayerMovementController>()->Enabled()) << "movement stops";
  EXPECT_EQ(Sf(r).State(), GameState::Success) << "no jump at the end of a win";
}

TEST_F(RacerFixture, AFailedRacerKeepsItsTrailAndStartsNone) {
  Road(-5, 3);
  Object* r = Racer();
  Frame();
  FillCurl(r, 200);
  ASSERT_TRUE(RunUntil([&] { return Trail(r).IsRunning(); }, 3));
  // Kept to tell the old strip from a new one: it must survive the failure, and the count of one
  // below shows that no other was begun.
  Object* trail = Trail(r).trailObject.Get();
  Sf(r).SetState(GameState::Fail);
  Run(1);
  EXPECT_TRUE(IsAlive(trail));
  EXPECT_FALSE(Trail(r).IsRunning());
  EXPECT_EQ(w.Find("Racer-Trails")->Tf().ChildCount(), 1);
}

// A racer read back from a dump keeps the state it was written in: one that
// had failed (fallen in) does not start over Idle and walk on.
TEST_F(RacerFixture, AStateReadFromAFileStandsAtStart) {
  Road(-5, 3);
  Template t;
  // The state is stored as a number, and 2 must read back as Fail. Renumbering GameState would
  // change the meaning of files already written.
  t.root = Json::parse(R"({"template": "templates/racer.json", "name": "Fallen",
                           "overrides": {"": {"SuccessFail": {"state": 2}}}})");
  Object* fallen = Instantiate(t);
  // A racer without the override shows that Idle is still the start when the file says nothing.
  Object* fresh = Racer();
  Frame();
  EXPECT_EQ(Sf(fallen).State(), GameState::Fail);
  EXPECT_EQ(Sf(fresh).State(), GameState::Idle);
  EXPECT_EQ(w.ErrorCount(), 0);
}

}  // namespace
}  // namespace racer_test
