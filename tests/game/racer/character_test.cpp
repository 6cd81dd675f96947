/*
 * Builds the character template and checks that its animator offers the parameters the racer sets,
 * swings the legs while walking, and raises clip events after triggers. A counting component on
 * the same object receives those events, and time advances in fixed ticks of a sixtieth of a
 * second.
 */
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/primitives.h"
#include "platform/scene/loader.h"
#include "shuffle_env.h"

namespace {
using namespace plat;

// Stands in for the racer's animation relay: counts the clip events.
class EventCounter : public Component {
  PLAT_COMPONENT(EventCounter, Component)
 public:
  int jumps = 0, flatEnds = 0;
  // Registers the handlers by name, so that a clip event carrying that name can reach them.
  static void Declare(TypeBuilder<EventCounter>& t) {
    t.Method("OnJump", &EventCounter::OnJump).Method("OnFallFlatEnded", &EventCounter::OnFallFlatEnded);
  }
  void OnJump() { ++jumps; }
  void OnFallFlatEnded() { ++flatEnds; }
};

// Adding 0.5 rounds to whole ticks: 0.7 s gives 42.
void Simulate(World& w, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) w.Tick(1.0 / 60);
}

TEST(Character, WalksAndRaisesTheEventsTheRacerListensFor) {
  World w;
  RegisterBuiltinMeshes();
  game_test::ShuffleFromEnvironment(w);
  Object* c = Instantiate(AssetDatabase::Load<Template>("templates/character.json"), nullptr);
  auto* anim = c->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  for (const char* p : {"WalkingMultiplier", "Dead", "Success", "Jump", "Continue", "CelebrationWalk", "Loss", "GetHit",
                        "GetUp", "StartFalling"})
    EXPECT_TRUE(anim->HasParameter(p)) << p;
  auto* counter = c->AddComponent<EventCounter>();
  Transform* leg = c->Tf().Find("LegL");
  ASSERT_NE(leg, nullptr);
  Simulate(w, 0.25);  // near the end of a stride, not at the crossing
  float swing = AngleBetween(leg->LocalRotation(), Identity());
  EXPECT_GT(swing, 5.0f) << "the walk swings the legs";

  // With the multiplier at zero the leg must hold its pose; the small tolerance covers rounding.
  anim->SetFloat("WalkingMultiplier", 0);
  Quat frozen = leg->LocalRotation();
  Simulate(w, 0.2);
  EXPECT_LT(AngleBetween(frozen, leg->LocalRotation()), 0.01f) << "walk speed follows WalkingMultiplier";

  anim->SetTrigger("Jump");
  Simulate(w, 0.7);
  EXPECT_EQ(counter->jumps, 1);
  // Sent after the jump has been counted; 1.4 s leaves time for the fall to end.
  anim->SetTrigger("GetHit");
  Simulate(w, 1.4);
  EXPECT_EQ(counter->flatEnds, 1);
}

}  // namespace
