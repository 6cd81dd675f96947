/*
 * Throws curls between racers and checks the choice of target, the launch velocity, what a hit
 * does to its victim and who cannot be hit, and finally the pause that teaches the throw. The
 * thrower and its targets usually have their movement switched off, so distances stay as placed,
 * while their controllers go on working. Most tests fill the thrower's curl and call ThrowCurl
 * directly; the guidance test goes through a real press and release. A throw gives the thrower a
 * new curl, so a test that follows the thrown one takes its pointer beforehand.
 */
#include "game/racer/racer_fixture.h"
#include "game/racer/roll_throw_guidance_area.h"
#include "param_names.h"

namespace racer_test {
namespace {

class Throwing : public RacerFixture {
 protected:
  // An opponent standing still at `at`, facing `yaw` degrees.
  Object* Standing(Vec3 at, float yaw = 0) {
    Object* o = Racer("templates/opponent.json", at);
    o->Tf().SetRotation(Euler(0, yaw, 0));
    // Only walking is switched off; the racer can still be aimed at, be hit and change its state.
    o->GetComponent<PlayerMovementController>()->SetEnabled(false);
    return o;
  }
  Object* User() {
    Object* u = Racer();
    u->GetComponent<PlayerMovementController>()->SetEnabled(false);
    return u;
  }
  static Vec3 Velocity(CurlMeshGenerator* c) { return c->GetComponent<RigidBody>()->Velocity(); }
};

struct ConeCase {
  const char* name;
  bool nearFirst;
  friend void PrintTo(const ConeCase& c, std::ostream* os) { *os << c.name; }
};
// A class of its own keeps the parameter away from the other throwing tests, which run once each.
class ThrowCone : public Throwing, public ::testing::WithParamInterface<ConeCase> {};

TEST_P(ThrowCone, AimsAtTheNearerOfTwoInTheConeWhateverTheirOrder) {
  Road(-5, 60);
  Object* user = User();
  Object *nearOne, *farOne;
  // The two orders of creation must give the same target, so that distance decides and not the
  // order in which racers are found.
  if (GetParam().nearFirst) {
    // Half a unit aside at 8 units ahead is about 3.6 degrees, well inside the cone.
    nearOne = Standing({0.5f, 0, 8});
    farOne = Standing({0, 0, 14});
  } else {
    farOne = Standing({0, 0, 14});
    nearOne = Standing({0.5f, 0, 8});
  }
  Standing({6, 0, 6});  // 45 degrees off: outside the 15-degree cone
  Frame();
  EXPECT_EQ(Pc(user).DetectOpponentInFront(), &Pc(nearOne));
  Sf(nearOne).SetState(GameState::Hit);
  EXPECT_EQ(Pc(user).DetectOpponentInFront(), &Pc(farOne)) << "a hit racer is never aimed at";
  // The near racer is still Hit, so once the far one drops out nobody in the cone is left. The
  // racer off to the side is still Idle, so a null result also shows that the cone excludes it.
  for (GameState s : {GameState::Fail, GameState::Success, GameState::Lost}) {
    Sf(farOne).SetState(s);
    EXPECT_EQ(Pc(user).DetectOpponentInFront(), nullptr);
  }
}
INSTANTIATE_TEST_SUITE_P(Orders, ThrowCone, ::testing::Values(ConeCase{"NearFirst", true}, ConeCase{"FarFirst", false}),
                         test_names::ByName());

TEST_F(Throwing, WithoutATargetTheCurlFliesAlongTheMountAndTheThrowerGetsANewOne) {
  Road(-5, 60);
  Object* user = User();
  Frame();
  FillCurl(user, 500);
  CurlMeshGenerator* thrown = &Curl(user);
  Pc(user).ThrowCurl();
  EXPECT_EQ(Pc(user).Throws(), 1);
  // Read before any frame runs, so gravity has not yet changed the launch: 20 units per second
  // forward and 3 upward.
  Vec3 v = Velocity(thrown);
  EXPECT_NEAR(v.x, 0, 1e-4);
  EXPECT_NEAR(v.y, 3, 1e-4);
  EXPECT_NEAR(v.z, 20, 1e-4);
  EXPECT_TRUE(thrown->IsThrown);
  EXPECT_EQ(thrown->Tf().Parent(), nullptr);
  // While mounted the curl is carried by its parent; once detached it needs a dynamic body and a
  // solid collider to fly and to land.
  EXPECT_FALSE(thrown->GetComponent<RigidBody>()->IsKinematic());
  EXPECT_FALSE(thrown->GetComponent<CapsuleCollider>()->IsTrigger());
  CurlMeshGenerator* fresh = &Curl(user);
  EXPECT_NE(fresh, thrown);
  EXPECT_TRUE(fresh->IsEmpty());
  EXPECT_EQ(fresh->Tf().Parent(), &Pc(user).curlMountPoint->Tf());
  EXPECT_EQ(fresh->Obj().Layer(), Pc(user).rollThrowLayer);
  Run(0.2);
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST_F(Throwing, LeadsATargetWalkingAcross) {
  Road(-5, 60);
  Object* user = User();
  Object* target = Standing({0, 0, 10}, 90);  // faces +X
  Frame();
  FillCurl(user, 500);
  CurlMeshGenerator* thrown = &Curl(user);
  Vec3 m = Pc(user).curlMountPoint->Tf().Position();
  Pc(user).ThrowCurl();
  Vec3 h(0 - m.x, 0, 10 - m.z);
  // The flight time is that to the target's present place at 20 units per second, so 10 units take
  // 0.5 s. It is not refined for the shifted aim point.
  float t = glm::length(h) / 20;
  // The aim point moves along the target's facing by its speed over that time. Normalising keeps
  // the horizontal speed at 20 whatever the lead, and the upward 3 is added apart from it.
  Vec3 aim = glm::normalize(h + Vec3(1, 0, 0) * t * Pc(target).Speed());
  Vec3 v = Velocity(thrown);
  EXPECT_NEAR(v.x, aim.x * 20, 1e-3);
  EXPECT_NEAR(v.z, aim.z * 20, 1e-3);
  EXPECT_NEAR(v.y, 3, 1e-4);
}

TEST_F(Throwing, ReleasingInSuccessThrowsNothing) {
  Road(-5, 60);
  Object* user = User();
  Frame();
  FillCurl(user, 500);
  Sf(user).SetState(GameState::Success);
  CurlMeshGenerator* curl = &Curl(user);
  Pc(user).ThrowCurl();
  EXPECT_EQ(&Curl(user), curl);
  EXPECT_FALSE(curl->IsThrown);
  EXPECT_EQ(Pc(user).Throws(), 0);
}

TEST_F(Throwing, AHitOnTheGroundFallsFlatGetsUpAndGoesOnEmptied) {
  Road(-5, 60);
  Object* user = User();
  Object* target = Standing({0, 0, 7});
  Run(0.2);
  // The target needs material of its own, or finding its curl empty after the hit would prove
  // nothing.
  FillCurl(target, 400);
  FillCurl(user, 500);
  Pc(user).ThrowCurl();
  ASSERT_TRUE(RunUntil([&] { return Sf(target).State() == GameState::Hit; }, 1.5));
  EXPECT_TRUE(Curl(target).IsEmpty()) << "the hit racer's own curl is emptied";
  EXPECT_FALSE(Pc(target).isCurlEnabled);
  EXPECT_EQ(Pc(user).HitsLanded(), 1);
  ASSERT_TRUE(RunUntil([&] { return Sf(target).State() != GameState::Hit; }, 3));
  EXPECT_EQ(Sf(target).State(), GameState::Idle) << "got up on the ground";
  EXPECT_TRUE(Pc(target).isCurlEnabled);
  Run(2.5);
  // The two that remain are the racers' own curls.
  EXPECT_EQ(w.FindObjectsOfType<CurlMeshGenerator>().size(), 2u) << "the curl that hit is gone after 2 s";
}

TEST_F(Throwing, AHitInTheAirFails) {
  Road(-5, 4);
  Object* user = User();
  Object* target = Standing({0, 0, 9});  // past the road's end
  Frame();
  target->GetComponent<RigidBody>()->SetConstraints(RigidBody::kFreezeAll);  // held in the air
  Run(0.2);
  FillCurl(user, 500);
  Pc(user).ThrowCurl();
  // Waits for any state other than Idle instead of Fail itself, so that a wrong outcome such as
  // Hit shows up by value below and not as a timeout.
  ASSERT_TRUE(RunUntil([&] { return Sf(target).State() != GameState::Idle; }, 1.5));
  EXPECT_EQ(Sf(target).State(), GameState::Fail);
}

TEST_F(Throwing, FinishedRacersCannotBeHit) {
  Road(-5, 60);
  Object* user = User();
  Object* winner = Standing({0, 0, 7});
  Run(0.2);
  Sf(winner).SetState(GameState::Success);
  FillCurl(user, 500);
  Pc(user).ThrowCurl();  // no target: straight ahead, into the winner
  // At 20 units per second the 7 units take about 0.35 s, so the curl has had time to reach the
  // winner.
  Run(1.0);
  EXPECT_EQ(Sf(winner).State(), GameState::Success) << "a won race stays won";
  EXPECT_EQ(Pc(user).HitsLanded(), 0);
}

TEST_F(Throwing, ACurlNeverHitsItsThrower) {
  Road(-5, 60);
  Object* user = User();
  Run(0.2);
  FillCurl(user, 500);
  CurlMeshGenerator* thrown = &Curl(user);
  Pc(user).ThrowCurl();
  thrown->Tf().SetPosition(user->Tf().Position() + Vec3(0, 0.5f, 0));  // right into it
  Run(0.3);
  EXPECT_EQ(Sf(user).State(), GameState::Idle);
  EXPECT_EQ(Pc(user).TimesHit(), 0);
}

TEST_F(Throwing, ACurlAtRestHitsNobody) {
  Road(-5, 60);
  Object* user = User();
  Run(0.2);
  FillCurl(user, 300);
  CurlMeshGenerator* thrown = &Curl(user);
  Pc(user).ThrowCurl();
  // IsThrown turns false when the curl has come to rest, and from then on touching it must not
  // count as a hit.
  ASSERT_TRUE(RunUntil([&] { return !thrown->IsThrown; }, 8)) << "it comes to rest";
  Vec3 at = thrown->Tf().Position();
  Object* walker = Racer("templates/opponent.json", {at.x, 0, at.z - 3});
  Run(1.5);  // walks through where the curl lies
  EXPECT_NE(Sf(walker).State(), GameState::Hit);
}

TEST_F(Throwing, GuidancePausesForTheUserOnlyAndTheThrowingReleaseResumes) {
  Road(-5, 60);
  Object* area = w.CreateObject("Guidance Area");
  area->Tf().SetPosition({0, 0.5f, 6});
  auto* box = area->AddComponent<BoxCollider>();
  // Centred on x = 0 and 6 wide, the area spans both lanes, so the opponent at x = 2 and the user
  // at x = -1 each walk through it.
  box->SetSize({6, 2, 1});
  box->SetTrigger(true);
  Object* canvas = w.CreateObject("Guidance Canvas");
  area->AddComponent<RollThrowGuidanceArea>()->rollThrowGuidanceUI = canvas;
  // These references turn false once their objects are destroyed, which raw pointers could not
  // tell.
  Ref<Object> areaRef(area), canvasRef(canvas);
  // Starts 3 units ahead of the user, so it crosses the area first and its passing can be judged
  // alone.
  Object* opponent = Racer("templates/opponent.json", {2, 0, 3});
  Object* user = Racer("templates/racer.json", {-1, 0, 0});
  Frame();
  EXPECT_FALSE(canvas->ActiveSelf());
  FillCurl(user, 600);
  ASSERT_TRUE(RunUntil([&] { return opponent->Tf().Position().z > 7; }, 2));
  EXPECT_EQ(Time::TimeScale(), 1) << "an opponent passes untouched";
  ASSERT_TRUE(RunUntil([&] { return Time::TimeScale() == 0; }, 2));
  EXPECT_TRUE(canvas->ActiveSelf());
  float z = user->Tf().Position().z;
  // Frames go on while the time scale is 0, but the racer must not move at all, hence the exact
  // comparison.
  Run(0.5);
  EXPECT_EQ(user->Tf().Position().z, z) << "the game stands still";
  Input::Raw().PointerDown({500, 500});
  Frame();
  Input::Raw().PointerUp({500, 500});
  Run(0.1);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(areaRef);
  EXPECT_FALSE(canvasRef);
  EXPECT_EQ(Pc(user).Throws(), 1) << "the same release throws";
}

}  // namespace
}  // namespace racer_test
