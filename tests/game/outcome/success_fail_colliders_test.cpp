/*
 * Sends racers and other bodies through finish and fail volumes and checks what becomes of them.
 * At the finish the first racer in wins and later ones lose, with the volume's
 * someoneHasAlreadyReached flag as the shared memory. In a fail zone an opponent is removed after
 * a delay, while the user's racer stays in the scene and the finish screen is requested. Some
 * tests let racers walk or fall in through physics; others call OnTriggerEnter directly to test
 * one rule alone. RecordingZone counts the requests, and EntryCounter proves that a collider
 * really came in again.
 */
#include "game/outcome/outcome_fixture.h"
#include "param_names.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace outcome_test {
namespace {

// The finish across the road at z = 10.
struct FinishRace {
  const char* name;
  Vec3 userAt;
  Vec3 opponentAt;
  // Has to agree with the two positions: the racer that starts further along z is the one expected
  // to win.
  bool userWins;
  // GoogleTest finds this function when it prints the parameter, so a failure shows the case's
  // name and not its raw bytes.
  friend void PrintTo(const FinishRace& c, std::ostream* os) { *os << c.name; }
};

class FinishOrder : public OutcomeFixture, public ::testing::WithParamInterface<FinishRace> {};

TEST_P(FinishOrder, TheFirstRacerInWinsAndTheNextLoses) {
  const FinishRace& p = GetParam();
  Road(-10, 60, 10);
  // Placed off to the side and far beyond the finish, so that being moved to the winner cannot be
  // mistaken for staying put.
  Object* confetti = Confetti({4, 3, 30});
  auto* finish = Volume<SuccessColliders>("Finish", {0, 1, 10}, {10, 3, 1});
  Object* user = Racer("templates/racer.json", p.userAt);
  Object* opponent = Racer("templates/opponent.json", p.opponentAt);
  Object* first = p.userWins ? user : opponent;
  Object* second = p.userWins ? opponent : user;

  // The racers start 4 apart along z, which leaves a moment when the first is through and the
  // second is still on its way. The checks that follow need that moment.
  ASSERT_TRUE(RunUntil([&] { return Sf(first).State() == GameState::Success; }, 4));
  EXPECT_TRUE(finish->someoneHasAlreadyReached);
  EXPECT_EQ(Constraints(first), RigidBody::kFreezeAll);
  EXPECT_NE(Sf(second).State(), GameState::Lost) << "not yet through";
  EXPECT_NE(Constraints(second), RigidBody::kFreezeAll);
  EXPECT_TRUE(confetti->GetComponent<ParticleSystem>()->IsPlaying());
  if (p.userWins) {
    EXPECT_EQ(confetti->Tf().Parent(), &user->Tf())
        << "the confetti travels with the user's winner";
    // Local x and z of zero put the confetti right over the winner, while its world height stays
    // at the 3 it was made with.
    EXPECT_NEAR(confetti->Tf().LocalPosition().x, 0, 1e-4);
    EXPECT_NEAR(confetti->Tf().LocalPosition().z, 0, 1e-4);
    EXPECT_NEAR(confetti->Tf().Position().y, 3, 0.05) << "its height is kept";
  } else {
    EXPECT_EQ(confetti->Tf().Parent(), nullptr) << "an opponent's win leaves the confetti in place";
    EXPECT_NEAR(confetti->Tf().Position().z, 30, 1e-4);
  }

  ASSERT_TRUE(RunUntil([&] { return Sf(second).State() == GameState::Lost; }, 3));
  EXPECT_EQ(Constraints(second), RigidBody::kFreezeAll);
  // The second arrival must not take the win away from the first.
  EXPECT_EQ(Sf(first).State(), GameState::Success);
}

INSTANTIATE_TEST_SUITE_P(, FinishOrder,
                         ::testing::Values(FinishRace{"UserAhead", {0, 0, 0}, {3, 0, -4}, true},
                                           FinishRace{
                                               "OpponentAhead", {0, 0, -4}, {3, 0, 0}, false}),
                         test_names::ByName());

TEST_F(OutcomeFixture, AWinnerReenteringTheFinishStaysTheWinner) {
  Road(-10, 60, 10);
  auto* finish = Volume<SuccessColliders>("Finish", {0, 1, 10}, {10, 3, 1});
  Object* user = Racer();
  // The state alone cannot show a second entry, as it should not change; the counter on the same
  // volume can.
  EntryCounter* entries = CountEntries(finish, user);
  ASSERT_TRUE(RunUntil([&] { return Sf(user).State() == GameState::Success; }, 3));
  Run(0.5);  // walks on out of the volume
  // The volume reaches from z = 9.5 to 10.5, so z = 8 is clearly in front of it and the racer has
  // to enter anew.
  user->Tf().SetPosition({0, 0, 8});
  ASSERT_TRUE(RunUntil([&] { return entries->entries == 2; }, 2))
      << "the winner's collider came back in";
  Run(0.2);
  EXPECT_EQ(Sf(user).State(), GameState::Success);

  // The finish still counts the others as losers.
  Object* opponent = Racer("templates/opponent.json", {3, 0, 6});
  ASSERT_TRUE(RunUntil([&] { return Sf(opponent).State() == GameState::Lost; }, 2));
  EXPECT_EQ(Sf(user).State(), GameState::Success);
}

TEST_F(OutcomeFixture, ALoserReenteringTheFinishStaysALoser) {
  Road(-10, 60, 10);
  auto* finish = Volume<SuccessColliders>("Finish", {0, 1, 10}, {10, 3, 1});
  Object* opponent = Racer("templates/opponent.json");
  EntryCounter* entries = CountEntries(finish, opponent);
  // This frame has to come before the flag is set by hand, or the volume's Start would clear it
  // and the opponent would win.
  Frame();
  finish->someoneHasAlreadyReached = true;  // Start cleared it
  ASSERT_TRUE(RunUntil([&] { return Sf(opponent).State() == GameState::Lost; }, 3));
  // A loser stops; put it back in front and push it through again.
  opponent->Tf().SetPosition({0, 0, 8});
  // Physics needs a frame with the racer outside the volume; moved straight to z = 10 it might
  // never count as having left.
  Frame();
  opponent->Tf().SetPosition({0, 0, 10});
  ASSERT_TRUE(RunUntil([&] { return entries->entries == 2; }, 1));
  EXPECT_EQ(Sf(opponent).State(), GameState::Lost);
}

TEST_F(OutcomeFixture, AFailedRacerPassesTheFinishUntouched) {
  Road(-10, 60, 10);
  auto* finish = Volume<SuccessColliders>("Finish", {0, 1, 10}, {10, 3, 1});
  Object* failed = Racer();
  EntryCounter* entries = CountEntries(finish, failed);
  Frame();
  Sf(failed).SetState(GameState::Fail);  // it walks on, switched off
  // Read after the state is set, so the comparison below shows only what the finish itself does.
  int before = Constraints(failed);
  // Waiting for the counted entry matters: without it the checks would also pass if the racer had
  // never reached the finish.
  ASSERT_TRUE(RunUntil([&] { return entries->entries == 1; }, 3));
  Run(0.2);
  EXPECT_EQ(Sf(failed).State(), GameState::Fail);
  EXPECT_EQ(Constraints(failed), before) << "not frozen";
  // A failed racer must not use up the win, which the next racer in then gets.
  EXPECT_FALSE(finish->someoneHasAlreadyReached);

  Object* opponent = Racer("templates/opponent.json", {3, 0, 4});
  ASSERT_TRUE(RunUntil([&] { return Sf(opponent).State() == GameState::Success; }, 2))
      << "the next racer in still wins";
}

TEST_F(OutcomeFixture, OnlyRacersCountAtTheFinish) {
  auto* finish = Volume<SuccessColliders>("Finish", {0, 1, 10}, {10, 3, 1});
  Frame();
  // Tagged as a racer but without a racer controller, and a plain body.
  Object* impostor = w.CreateObject("Impostor");
  impostor->SetTag("Player");
  // There is no road here, so gravity is switched off to keep the body inside the volume.
  impostor->AddComponent<RigidBody>()->SetUseGravity(false);
  impostor->AddComponent<SphereCollider>();
  impostor->Tf().SetPosition({0, 1, 10});
  Run(0.1);
  EXPECT_FALSE(finish->someoneHasAlreadyReached);
  // Zero means that no axis is frozen, so the finish did not stop it.
  EXPECT_EQ(Constraints(impostor), 0);
}

TEST_F(OutcomeFixture,
       AnOpponentInAFailZoneGoesAfterItsSplashAndTheUsersRacerAsksForTheFinishScreen) {
  auto* zone = Volume<RecordingZone<FailColliders>>("Water", {0, -4, 0}, {20, 2, 20});
  Road(-5, 5, 10);
  Object* user = Racer("templates/racer.json", {-2, 0, 0});
  // A Ref turns false once its object is destroyed, so it can still be tested after the removal,
  // where a plain pointer would dangle.
  Ref<Object> opponent = Racer("templates/opponent.json", {2, 0, 0});
  Frame();

  zone->OnTriggerEnter(*opponent->GetComponent<Collider>());
  // A racer can touch the zone with more than one collider. The second entry must not add a
  // splash.
  zone->OnTriggerEnter(*opponent->GetComponent<Collider>());  // a second collider of it
  EXPECT_EQ(w.FindObjectsOfType<ParticleSystem>().size(), 1u) << "one splash per racer";
  EXPECT_EQ(zone->finishScreens, 0);
  // The two runs close in on the delay from both sides: 0.1 s before it the opponent is still
  // there, 0.1 s after it is gone.
  Run(zone->removeDelay - 0.1);
  EXPECT_TRUE(opponent) << "it rests in sight a moment";
  Run(0.2);
  EXPECT_FALSE(opponent) << "then it is removed";
  zone->OnTriggerEnter(*user->GetComponent<Collider>());
  EXPECT_EQ(zone->finishScreens, 1);
  // The wait shows that no delayed removal is pending for the user's racer either.
  Run(1);
  EXPECT_FALSE(user->IsDestroyed()) << "the level's UI still looks the user's racer up";
}

// Water along a side of a 6 wide road, as the levels have it: its top 2
// below the road, so a bridge over the edge stays above it.
struct SideFall {
  const char* name;
  // The sideways input, -1 for left and 1 for right. Its sign also picks the side the water is on.
  float steer;
  friend void PrintTo(const SideFall& c, std::ostream* os) { *os << c.name; }
};

class SteeredOffTheSide : public OutcomeFixture, public ::testing::WithParamInterface<SideFall> {
 protected:
  static void Steer(Object* r, float h) {
    // Not each racer has joystick input, hence the check. Where it exists it is switched off, so
    // that the value set here stays in force.
    if (auto* j = r->GetComponent<PlayerMovementJoystickInput>()) j->SetEnabled(false);
    r->GetComponent<PlayerMovementController>()->SetHorizontal(h);
  }
};

TEST_P(SteeredOffTheSide, RacersFallIntoTheWaterSplashAndAreRemovedOrHidden) {
  // The sign mirrors the whole setup. For the right side the water spans x from 3 to 18, starting
  // just where the 6 wide road ends, and its length of 90 covers the road from -10 to 80.
  float side = GetParam().steer;
  Road(-10, 80, 6);
  auto* edge =
      Volume<RecordingZone<FailColliders>>("Edge Water", {side * 10.5f, -3, 35}, {15, 2, 90});
  Object* user = Racer("templates/racer.json", {side * 1.0f, 0, 0});
  // Further out and 3 ahead, the opponent goes over the same side without being in the user's way.
  Ref<Object> opponent = Racer("templates/opponent.json", {side * 2.0f, 0, 3});
  Frame();
  Steer(user, side);
  Steer(opponent.Get(), side);

  ASSERT_TRUE(RunUntil([&] { return edge->finishScreens > 0; }, 6)) << "the user's racer fell in";
  EXPECT_EQ(Sf(user).State(), GameState::Fail);
  EXPECT_FALSE(w.FindObjectsOfType<ParticleSystem>().empty()) << "a splash";
  // The lowest point a sunken racer may come to: the water surface less the resting depth.
  float restY = edge->waterSurfaceY - edge->restDepth;
  EXPECT_GE(user->Tf().Position().y, restY - 1e-3f);
  Run(0.3);
  EXPECT_GE(user->Tf().Position().y, restY - 1e-3f) << "it stopped sinking";
  EXPECT_LT(user->Tf().Position().y, edge->waterSurfaceY) << "below the surface";
  float x = user->Tf().Position().x;
  // The user's racer is watched for the whole time after which an opponent is removed. It must
  // stay in place, hidden but not destroyed.
  Run(edge->removeDelay);
  EXPECT_NEAR(user->Tf().Position().x, x, 1e-3) << "nothing walks it on";
  for (auto* r : user->GetComponentsInChildren<MeshRenderer>(true))
    EXPECT_FALSE(r->Enabled()) << "hidden";
  EXPECT_FALSE(user->IsDestroyed());

  ASSERT_TRUE(RunUntil([&] { return !opponent; }, 4)) << "the opponent fell in and was removed";
  // The opponent's fall made no request of its own, and the user's made just one.
  EXPECT_EQ(edge->finishScreens, 1);
}

INSTANTIATE_TEST_SUITE_P(, SteeredOffTheSide,
                         ::testing::Values(SideFall{"Left", -1}, SideFall{"Right", 1}),
                         test_names::ByName());

TEST_F(OutcomeFixture, RacersFallingOffTheRoadLandInTheFailZone) {
  // The water's top is at y = -5 and it begins under the road at z = 0, so racers leaving the
  // road's end at z = 8 come down in it.
  auto* zone = Volume<RecordingZone<FailColliders>>("Water", {0, -6, 20}, {30, 2, 40});
  Road(-5, 8, 10);  // the curl is empty, so at the end of the road they fall
  Object* user = Racer("templates/racer.json", {-2, 0, 0});
  Ref<Object> opponent = Racer("templates/opponent.json", {2, 0, 0});
  Object* crate = w.CreateObject("Crate");  // neither racer: left alone
  crate->AddComponent<RigidBody>();
  crate->AddComponent<BoxCollider>();
  // Beside and beyond the road, the crate has nothing under it but the water, so it falls into the
  // zone like the racers.
  crate->Tf().SetPosition({8, -2, 20});

  ASSERT_TRUE(RunUntil([&] { return !opponent; }, 6)) << "the opponent left the scene";
  ASSERT_TRUE(RunUntil([&] { return zone->finishScreens > 0; }, 2));
  EXPECT_FALSE(user->IsDestroyed());
  EXPECT_EQ(Sf(user).State(), GameState::Fail);
  // Half a second more would bring out a repeated request while the racer lies in the zone.
  Run(0.5);
  EXPECT_EQ(zone->finishScreens, 1);
  EXPECT_FALSE(crate->IsDestroyed());
}

TEST_F(OutcomeFixture, TheSharedRuleAsksForTheFinishScreenForTheUsersRacerOnly) {
  // The shared base is used directly, without what the finish or the water adds to it.
  auto* zone = Volume<RecordingZone<SuccessFailColliders>>("Zone", {0, 1, 10}, {10, 3, 1});
  // Both racers start 50 short of the volume, so the entries made by hand below are the only ones.
  Object* user = Racer("templates/racer.json", {0, 0, -40});
  Object* opponent = Racer("templates/opponent.json", {3, 0, -40});
  Frame();
  zone->OnTriggerEnter(*opponent->GetComponent<Collider>());
  EXPECT_EQ(zone->finishScreens, 0);
  EXPECT_FALSE(opponent->IsDestroyed());
  zone->OnTriggerEnter(*user->GetComponent<Collider>());
  EXPECT_EQ(zone->finishScreens, 1);
}

TEST_F(OutcomeFixture, AnyDestroyerRemovesWhateverEnters) {
  // No tag or component is asked for: the plain crate drops from y = 0 to the pit's top at -2.5
  // and is destroyed on entry.
  Volume<AnyDestroyer>("Pit", {0, -3, 0}, {10, 1, 10});
  Ref<Object> crate = w.CreateObject("Crate");
  crate->AddComponent<RigidBody>();
  crate->AddComponent<BoxCollider>();
  crate->Tf().SetPosition({0, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return !crate; }, 2));
}

}  // namespace
}  // namespace outcome_test
