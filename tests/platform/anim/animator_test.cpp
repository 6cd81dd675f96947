/*
 * Runs an Animator inside a World and checks what it does to state names, play times, child
 * transforms and the components that hear clip events. The fixture builds a model with two nested
 * children and gives it a controller parsed from JSON. Tests set parameters, and the following
 * ticks act on them, so results are read after a counted number of frames. Separate tests cover
 * name hashing, loading from files and rejected controller forms. The last tests copy a playback
 * into a second animator and compare the two.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace {
using namespace plat;

// Counts the calls that clip events make on it. Declaring the methods under string names is what
// lets an event's "function" text reach them.
class Listener : public Component {
  PLAT_COMPONENT(Listener, Component)
 public:
  int jumps = 0, steps = 0;
  void OnJump() { ++jumps; }
  void OnStep() { ++steps; }
  static void Declare(TypeBuilder<Listener>& t) {
    t.Method("OnJump", &Listener::OnJump).Method("OnStep", &Listener::OnStep);
  }
};

// A second component that hears the jump too.
class AlsoJumps : public Component {
  PLAT_COMPONENT(AlsoJumps, Component)
 public:
  int jumps = 0;
  void OnJump() { ++jumps; }
  // OnStep is not declared here, so the walk's event has only Listener to call on the fixture's
  // model.
  static void Declare(TypeBuilder<AlsoJumps>& t) { t.Method("OnJump", &AlsoJumps::OnJump); }
};

// The frame counts in the tests come from these times: Walk loops over 1 s with a step at 0.5 s,
// and Jump lasts 0.5 s with its event at 0.25 s. The order of the parameters matters too, because
// saved values are restored by position: Jump, Dead, WalkingMultiplier, Speed. Dead and Run have
// no clip, so they hold a state without posing anything.
const char* kController = R"({
  "asset": "AnimatorController",
  "parameters": [
    {"name": "Jump", "type": "trigger"},
    {"name": "Dead", "type": "bool"},
    {"name": "WalkingMultiplier", "type": "float", "default": 1},
    {"name": "Speed", "type": "float"}
  ],
  "defaultState": "Walk",
  "states": [
    {"name": "Walk", "speedParameter": "WalkingMultiplier", "clip": {
      "loop": true, "length": 1,
      "curves": [{"path": "Body/ArmL", "property": "rotation", "keys": [
        {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [90, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}],
      "events": [{"time": 0.5, "function": "OnStep"}]}},
    {"name": "Jump", "clip": {
      "length": 0.5,
      "curves": [{"path": "Body", "property": "position", "keys": [
        {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]}]}],
      "events": [{"time": 0.25, "function": "OnJump"}, {"time": 0.3, "function": "NobodyHasThis"}]}},
    {"name": "Dead"},
    {"name": "Run"}
  ],
  "transitions": [
    {"from": "Walk", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "trigger"}]},
    {"from": "Jump", "to": "Walk", "exitTime": 1, "duration": 0.1},
    {"from": "Any", "to": "Dead", "conditions": [{"parameter": "Dead", "mode": "true"}]},
    {"from": "Dead", "to": "Walk", "conditions": [{"parameter": "Dead", "mode": "false"}]},
    {"from": "Walk", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}]},
    {"from": "Run", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.5}]}
  ]
})";

class Animation : public ::testing::Test {
 protected:
  // The child names must spell the curve paths "Body" and "Body/ArmL", counted from the object
  // that holds the Animator. Rename one and its curve no longer finds it.
  void SetUp() override {
    model_ = world_.CreateObject("Model");
    body_ = world_.CreateObject("Body", &model_->Tf());
    arm_ = world_.CreateObject("ArmL", &body_->Tf());
    listener_ = model_->AddComponent<Listener>();
    also_ = model_->AddComponent<AlsoJumps>();
    anim_ = model_->AddComponent<Animator>();
    anim_->SetController(AnimatorController::FromJson(Json::parse(kController)));
  }
  // At the default step 15 frames are 0.25 s and 60 frames are one play of Walk at normal speed.
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) world_.Tick(dt);
  }
  World world_;
  Object* model_;
  Object* body_;
  Object* arm_;
  Listener* listener_;
  AlsoJumps* also_;
  Animator* anim_;
};

TEST(AnimatorHash, IsFnv1aOfTheName) {
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
  // One round of FNV-1a: the offset basis is xored with 0x61 and multiplied by the prime 16777619,
  // modulo 2^32. The result is above the int range, so the expected value is cast and comes out
  // negative.
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
  EXPECT_EQ(Animator::StringToHash("Dead"), Animator::StringToHash(std::string("Dead")));
  EXPECT_NE(Animator::StringToHash("Dead"), Animator::StringToHash("dead"));
}

TEST_F(Animation, ATriggerFiresATransitionAndAClipEventCallsTheDeclaredMethod) {
  Frames(1);
  EXPECT_EQ(anim_->CurrentStateName(), "Walk");
  anim_->SetTrigger(Animator::StringToHash("Jump"));
  EXPECT_TRUE(anim_->IsTriggerSet("Jump"));
  // Taken before the jump so that the event naming a function nobody declares can be shown to add
  // no error.
  int errors = world_.ErrorCount();
  // The frame that takes the transition leaves Jump at time 0. The counts below start from there:
  // 14 frames reach 0.233 s, 15 reach 0.25 s, 29 reach 0.483 s and 30 reach the exit at 0.5 s.
  Frames(1);
  EXPECT_EQ(anim_->CurrentStateName(), "Jump");
  EXPECT_FALSE(anim_->IsTriggerSet("Jump"));  // the transition took it
  Frames(14);                                 // 0.233 s into the jump
  EXPECT_EQ(listener_->jumps, 0);
  Frames(1);  // 0.25 s
  EXPECT_EQ(listener_->jumps, 1);
  EXPECT_EQ(also_->jumps, 1);  // every component that declares it
  Frames(14);                  // past the event nobody declares: ignored
  EXPECT_EQ(world_.ErrorCount(), errors);
  EXPECT_EQ(listener_->jumps, 1);
  EXPECT_EQ(anim_->CurrentStateName(), "Jump");
  EXPECT_FALSE(anim_->IsInTransition());
  Frames(1);  // 0.5 s: exit time, cross-fade back to the walk
  EXPECT_NEAR(body_->Tf().LocalPosition().y, 1.0f, 1e-4f);
  EXPECT_TRUE(anim_->IsInTransition());
  EXPECT_EQ(anim_->NextStateName(), "Walk");
  Frames(6);  // the 0.1 s fade is over
  EXPECT_FALSE(anim_->IsInTransition());
  EXPECT_EQ(anim_->CurrentStateName(), "Walk");
  // Still one: fading out of Jump does not play its event again.
  EXPECT_EQ(listener_->jumps, 1);
}

TEST_F(Animation, CrossFadesBlendTheTwoStates) {
  // The second argument is a fraction of the clip: 0.9 of 0.5 s is 0.45 s. Four frames add 0.067
  // s, which is more than the 0.05 s left, so the fade has begun by the check.
  anim_->Play("Jump", 0.9f);  // 0.05 s from the exit
  Frames(4);                  // exit reached; fading
  ASSERT_TRUE(anim_->IsInTransition());
  Frames(3);  // half-way through the fade
  // The jump holds its end (y = 1); the walk does not move the body, so
  // the body fades against where it is.
  EXPECT_NEAR(body_->Tf().LocalPosition().y, 1.0f, 1e-4f);
  // The arm goes from where the jump left it (untouched) towards the walk.
  float angle = AngleBetween(arm_->Tf().LocalRotation(), Identity());
  EXPECT_GT(angle, 0.0f);
  // Walk turns the arm 90 degrees in 0.5 s, so 0.05 s into it the full pose is 9 degrees. The
  // bound is twice that, 18 degrees, and a blend with the untouched arm must stay below it.
  EXPECT_LT(angle, 90.0f * 0.05f / 0.5f * 2);
}

TEST_F(Animation, ATriggerStaysSetUntilATransitionTestsIt) {
  anim_->SetFloat("Speed", 1);
  Frames(1);
  EXPECT_EQ(anim_->CurrentStateName(), "Run");
  anim_->SetTrigger("Jump");
  Frames(60);  // no transition out of Run tests Jump
  EXPECT_EQ(anim_->CurrentStateName(), "Run");
  EXPECT_TRUE(anim_->IsTriggerSet("Jump"));
  // Takes two frames to reach Jump: the first goes from Run to Walk, and the next tests the
  // trigger from Walk. A single frame follows one transition only.
  anim_->SetFloat("Speed", 0);
  Frames(1);
  EXPECT_EQ(anim_->CurrentStateName(), "Walk");
  Frames(1);
  EXPECT_EQ(anim_->CurrentStateName(), "Jump");
  EXPECT_FALSE(anim_->IsTriggerSet("Jump"));
  // A trigger can also be withdrawn before any frame has looked at it.
  anim_->SetTrigger("Jump");
  anim_->ResetTrigger("Jump");
  EXPECT_FALSE(anim_->IsTriggerSet("Jump"));
}

TEST_F(Animation, BoolAndFloatConditions) {
  // The rows build on each other, since state and parameters carry over. After Dead is cleared the
  // animator stays in Walk for that frame because Speed is still 0 from the row before; a value
  // above 0.5 there would open the way to Run. Reordering rows changes what they expect.
  struct Step {
    const char* param;
    float value;  // bools: 0 or 1
    const char* expect;
  } steps[] = {
      {"Speed", 0.5f, "Walk"},  // greater is strict
      {"Speed", 0.6f, "Run"},   {"Dead", 1, "Dead"},   // from any state
      {"Speed", 0.0f, "Dead"},  // Dead has no float transition
      {"Dead", 0, "Walk"},      {"Speed", 2.0f, "Run"}, {"Speed", 0.5f, "Run"},  // less is strict too
      {"Speed", 0.49f, "Walk"},
  };
  for (const Step& s : steps) {
    if (std::string(s.param) == "Dead")
      anim_->SetBool(Animator::StringToHash("Dead"), s.value != 0);
    else
      anim_->SetFloat(s.param, s.value);
    Frames(1);
    EXPECT_EQ(anim_->CurrentStateName(), s.expect) << s.param << " = " << s.value;
  }
  // Exact equality holds because both sides are the same float and the value is stored unchanged.
  EXPECT_TRUE(anim_->GetFloat("Speed") == 0.49f);
  EXPECT_FALSE(anim_->GetBool("Dead"));
}

TEST_F(Animation, ExitTimeLeavesOnTheFrameItIsReached) {
  anim_->Play("Jump");
  // Play starts at time 0 and every frame counts in full, so 29 frames are 29/60 s of a 0.5 s
  // clip, or 29/30 of it. The thirtieth lands on the exit time and must start the fade in that
  // same frame.
  Frames(29);
  EXPECT_FALSE(anim_->IsInTransition());
  EXPECT_NEAR(anim_->CurrentNormalizedTime(), 29.0 / 30.0, 1e-4);
  Frames(1);
  EXPECT_TRUE(anim_->IsInTransition());
}

TEST_F(Animation, ClipsPoseNamedDescendants) {
  // The arm's keys go from 0 to 90 degrees between 0 and 0.5 s, so 0.25 s gives 45.
  Frames(15);  // 0.25 s into the walk: half-way up to 90 degrees
  EXPECT_LT(AngleBetween(arm_->Tf().LocalRotation(), Euler(45, 0, 0)), 0.05f);
  Frames(45);  // a whole play: back to the start
  EXPECT_LT(AngleBetween(arm_->Tf().LocalRotation(), Identity()), 0.05f);
}

TEST_F(Animation, EventsFireOncePerCrossingAcrossLoopsAndBigSteps) {
  // With the event at 0.5 s of each loop, 3 s crosses it at 0.5, 1.5 and 2.5 s. Steps of 0.3 s
  // never stop exactly on the first of these, so an event has to be found by the span a step
  // covers and not by the time it ends on.
  struct Case {
    double dt;
    int frames;
    float multiplier;
    int expected;
  } cases[] = {
      {1.0 / 60, 180, 1, 3},  // 3 s of a 1 s loop, event at 0.5
      {0.3, 10, 1, 3},        // steps bigger than the event's neighbourhood
      {1.0, 3, 1, 3},         // a step of a whole play fires it once
      {1.0 / 60, 180, 2, 6},  // the speed parameter doubles the walk
      {1.0 / 60, 180, 0, 0},  // and zero stops it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    // Each case gets its own world and model, so the step counter and the play time start from
    // zero; the fixture's objects are not used.
    World w;
    Object* m = w.CreateObject("Model");
    w.CreateObject("ArmL", &w.CreateObject("Body", &m->Tf())->Tf());
    auto* l = m->AddComponent<Listener>();
    auto* a = m->AddComponent<Animator>();
    a->SetController(AnimatorController::FromJson(Json::parse(kController)));
    a->SetFloat("WalkingMultiplier", c.multiplier);
    // Set above the largest step in the table, 1.0 s, so that a limit on the frame time cannot
    // shorten it and lose an event.
    w.GetClock().maximumDeltaTime = 2.0f;
    for (int i = 0; i < c.frames; ++i) w.Tick(c.dt);
    EXPECT_EQ(l->steps, c.expected);
  }
}

TEST_F(Animation, TheEnabledFlagFreezesTheAnimator) {
  // Stops at 0.167 s, ahead of the step event at 0.5 s. The 60 frames run while disabled would
  // cross that event if time still moved, so zero steps shows the freeze.
  Frames(10);
  float t = anim_->CurrentNormalizedTime();
  Quat pose = arm_->Tf().LocalRotation();
  anim_->SetEnabled(false);
  // Parameters can be set while the animator is disabled: the trigger is kept and taken on the
  // first frame after it is enabled.
  anim_->SetTrigger("Jump");
  Frames(60);
  EXPECT_EQ(anim_->CurrentNormalizedTime(), t);
  EXPECT_EQ(anim_->CurrentStateName(), "Walk");
  EXPECT_EQ(listener_->steps, 0);
  Quat now = arm_->Tf().LocalRotation();
  EXPECT_TRUE(now == pose) << glm::dot(now, pose);
  anim_->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(anim_->CurrentStateName(), "Jump");
}

TEST_F(Animation, UndeclaredParametersAreIgnored) {
  anim_->SetTrigger("NoSuchTrigger");
  // If this write were accepted, the transition from any state would move the animator to Dead
  // within the two frames.
  anim_->SetFloat("Dead", 1);  // a bool, not a float
  Frames(2);
  EXPECT_EQ(anim_->CurrentStateName(), "Walk");
  EXPECT_FALSE(anim_->GetBool("Dead"));
  EXPECT_FALSE(anim_->HasParameter("NoSuchTrigger"));
  EXPECT_TRUE(anim_->HasParameter("Dead"));
}

TEST(AnimatorControllerFile, LoadsThroughTheAssetDatabaseWithClipFiles) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("brindle-anim-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Each stream is a temporary, destroyed at the end of its statement, so the file is flushed and
  // closed before the load below reads it.
  std::ofstream(dir / "wave.json") << R"({"asset": "AnimationClip", "loop": true,
    "curves": [{"path": "", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 2, "value": [3, 3, 3]}]}]})";
  std::ofstream(dir / "ctrl.json") << R"({"asset": "AnimatorController",
    "states": [{"name": "Wave", "clip": ")" + (dir / "wave.json").string() + R"("}]})";
  World w;
  auto c = AssetDatabase::Load<AnimatorController>((dir / "ctrl.json").string());
  ASSERT_EQ(c->States().size(), 1u);
  ASSERT_TRUE(c->States()[0].clip);
  EXPECT_FLOAT_EQ(c->States()[0].clip->Length(), 2.0f);  // from its last key
  EXPECT_TRUE(c->States()[0].clip->Loop());

  Object* o = w.CreateObject("O");
  auto* a = o->AddComponent<Animator>();
  a->SetController(c);
  for (int i = 0; i < 30; ++i) w.Tick(1.0 / 60);
  // 30 frames are 0.5 s, a quarter of the way from 1 to 3 over 2 s: 1 + 2 * 0.25 = 1.5. The
  // controller names no default state, and its only state plays.
  EXPECT_NEAR(o->Tf().LocalScale().x, 1.5f, 1e-3f);
  fs::remove_all(dir);
}

TEST(AnimatorControllerFile, BadFormsAreErrors) {
  // Loading must refuse, among others, a repeated state name, a transition with neither a
  // condition nor an exit time, and a condition mode that does not suit its parameter's type.
  const char* bad[] = {
      R"({"states": []})",
      R"({"states": [{"name": "A"}, {"name": "A"}]})",
      R"({"states": [{"name": "A"}], "defaultState": "B"})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "X"}]}]})",
      R"({"parameters": [{"name": "S", "type": "float"}], "states": [{"name": "A"}],
          "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "S", "mode": "true"}]}]})",
      R"({"parameters": [{"name": "S", "type": "number"}], "states": [{"name": "A"}]})",
      R"({"states": [{"name": "A", "speedParameter": "Nope"}]})",
      R"({"states": [{"name": "A", "clip": {"curves": [{"property": "colour", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}}]})",
      R"({"states": [{"name": "A", "clip": {"events": [{"time": -1, "function": "F"}]}}]})",
      R"({"states": [{"name": "A", "clip": "no/such/clip.json"}]})",
  };
  for (const char* text : bad) EXPECT_THROW(AnimatorController::FromJson(Json::parse(text)), FieldError) << text;
}
}  // namespace

namespace {
using namespace plat;

// Copies the playback as a state dump writes it, field by field, into an
// animator on a twin model; its controller comes afterwards, as it is
// ready only once the whole file is read.
class NoRefs : public FieldWriter, public FieldReader {
 public:
  // References are written as null and read back as nothing, so the copy can rely only on the
  // plain values among the fields.
  Json WriteObject(const Object*) override { return nullptr; }
  Json WriteComponent(const Component*) override { return nullptr; }
  Json WriteAsset(const Asset*) override { return nullptr; }
  Object* ResolveObject(const Json&) override { return nullptr; }
  Component* ResolveComponent(const Json&, const TypeInfo&) override { return nullptr; }
  std::shared_ptr<Asset> ResolveAsset(const Json&, const TypeInfo&) override { return nullptr; }
};

TEST_F(Animation, APlaybackReadBackGoesOnAsTheOriginal) {
  anim_->SetFloat("WalkingMultiplier", 1.3f);
  Frames(20);
  anim_->SetTrigger("Jump");
  // One frame takes the trigger and 30 more play Jump's 0.5 s, so the copy is made as the fade
  // begins.
  Frames(31);  // into the jump, past its exit: fading back to the walk
  ASSERT_TRUE(anim_->IsInTransition());
  anim_->SetBool("Dead", false);

  Object* twin = world_.CreateObject("Twin");
  Object* twinBody = world_.CreateObject("Body", &twin->Tf());
  Object* twinArm = world_.CreateObject("ArmL", &twinBody->Tf());
  // The pose is held by the transforms and not by the animator's fields. It has to be copied by
  // hand, since a fade blends against where the objects are.
  twinBody->Tf().SetLocalPosition(body_->Tf().LocalPosition());
  twinArm->Tf().SetLocalRotation(arm_->Tf().LocalRotation());
  auto* copy = twin->AddComponent<Animator>();
  NoRefs refs;
  for (const FieldInfo* f : anim_->Type().AllFields())
    if (f->name != "controller") ReadField(*f, *copy, f->write(*anim_, refs), refs);
  EXPECT_EQ(copy->CurrentStateName(), "Jump");  // what will play, before the controller is ready
  // Setting the controller must take up the restored playback, fade included, and not restart at
  // the default state.
  copy->SetController(anim_->Controller());
  EXPECT_EQ(copy->NextStateName(), "Walk");
  EXPECT_FLOAT_EQ(copy->GetFloat("WalkingMultiplier"), 1.3f);
  // Both animators tick in the same world and are compared exactly. The 40 frames run through the
  // end of the fade and well into the walk.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    ASSERT_EQ(copy->CurrentStateName(), anim_->CurrentStateName()) << "frame " << i;
    ASSERT_EQ(copy->CurrentNormalizedTime(), anim_->CurrentNormalizedTime()) << "frame " << i;
    ASSERT_EQ(twinBody->Tf().LocalPosition(), body_->Tf().LocalPosition()) << "frame " << i;
    ASSERT_EQ(twinArm->Tf().LocalRotation(), arm_->Tf().LocalRotation()) << "frame " << i;
  }
  // The first 20 frames at speed 1.3 reach only 0.43 s, so this step comes from the walk after the
  // copy was made.
  EXPECT_GT(listener_->steps, 0);
}

TEST_F(Animation, APlaybackOfAnotherControllerKeepsWhatItCanUse) {
  Object* twin = world_.CreateObject("Twin");
  auto* copy = twin->AddComponent<Animator>();
  copy->RestoreState("NoSuchState");
  copy->RestoreStateTime(0.25);
  // Values go to parameters in declared order: Jump is set, Dead is false, WalkingMultiplier is 2
  // and Speed is 0. The two 7s have no parameter and are dropped.
  copy->RestoreParameterValues({1, 0, 2, 0, 7, 7});  // two more than it declares
  copy->SetController(anim_->Controller());
  EXPECT_EQ(copy->CurrentStateName(), "Walk");  // the default state
  // The unknown state name falls back to the default, while the restored time is kept.
  EXPECT_DOUBLE_EQ(copy->StateTime(), 0.25);
  EXPECT_TRUE(copy->IsTriggerSet("Jump"));
  EXPECT_FLOAT_EQ(copy->GetFloat("WalkingMultiplier"), 2);
  EXPECT_EQ(copy->ParameterValues().size(), 4u);
}

}  // namespace
