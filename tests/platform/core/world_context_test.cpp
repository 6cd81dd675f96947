// Two worlds side by side: references check their own world, the current
// world is set by scopes, and destroying worlds in any order never leaves a
// dangling current world.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "param_names.h"
#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/core/type_builder.h"

namespace {
using namespace plat;

// Records the world that was current in each of its callbacks.
class Witness : public Component {
  PLAT_COMPONENT(Witness, Component)
 public:
  World* inAwake = nullptr;
  World* inUpdate = nullptr;
  World* inDestroy = nullptr;
  // Points at a variable of the test, because the component itself can no longer be read after its
  // world's teardown.
  World** destroyedIn = nullptr;  // outlives the component
  void Awake() override { inAwake = World::Current(); }
  void Update() override { inUpdate = World::Current(); }
  void OnDestroy() override {
    if (destroyedIn) *destroyedIn = World::Current();
  }
};
PLAT_REGISTER(Witness);

TEST(WorldContext, ARefReadsItsOwnWorldWhileAnotherIsCurrent) {
  World a;
  Object* inA = a.CreateObject("InA");
  Ref<Object> refA(inA);
  World b;  // current from here on
  ASSERT_EQ(World::Current(), &b);
  // The first object of each world: the same slot and generation in two
  // tables, so only the world tells the two handles apart.
  Object* inB = b.CreateObject("InB");
  Ref<Object> refB(inB);
  // The rest of the test means nothing unless the two handles are equal, hence the assertion.
  ASSERT_EQ(refA.GetHandle(), refB.GetHandle());

  // The handle is now dead in b and alive in a. A lookup in the current world would wrongly report
  // refA as gone.
  b.Destroy(inB);
  EXPECT_FALSE(refB);
  EXPECT_EQ(refA.Get(), inA) << "a live object of a reads as itself while b is current";
  EXPECT_EQ(refA->Name(), "InA");

  Object* againInB = b.CreateObject("AgainInB");  // takes the freed slot in b
  b.Tick(1.0 / 60);
  // Now the other way round: the object is freed in a while b still has a live object in the
  // matching slot.
  a.Destroy(inA);
  a.Tick(1.0 / 60);  // frees it
  EXPECT_EQ(refA.Get(), nullptr) << "a destroyed object of a reads as none while b's slot lives";
  EXPECT_EQ(Ref<Object>(againInB).Get(), againInB);
  EXPECT_EQ(World::Current(), &b) << "ticking a leaves b current";
}

TEST(WorldContext, ADestroyedObjectReadsAsNoneWhereTheCurrentWorldHasItsHandleAlive) {
  World a;
  Object* inA = a.CreateObject("InA");
  Ref<Object> refA(inA);
  World b;
  Object* inB = b.CreateObject("InB");
  ASSERT_EQ(refA.GetHandle(), inB->GetHandle()) << "live in b under the same handle";
  a.Destroy(inA);
  a.Tick(1.0 / 60);  // frees it
  EXPECT_EQ(refA.Get(), nullptr);
  // Comparing with a pointer must resolve the reference in its own world too; equal handles alone
  // do not make them the same object.
  EXPECT_FALSE(refA == inB);
  EXPECT_EQ(Ref<Object>(inB).Get(), inB);
}

TEST(WorldContext, ARefReadsAsNoneOnceItsWorldIsGone) {
  auto a = std::make_unique<World>();
  Object* o = a->CreateObject("O");
  Ref<Object> ref(o);
  Ref<Witness> witness(o->AddComponent<Witness>());
  World b;
  b.CreateObject("Other");
  // b is current and stays so; the references into a must notice that their world is gone without
  // reading it.
  a.reset();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_FALSE(witness);
  // Get gives null for a missing target, while the arrow throws.
  EXPECT_THROW(ref->Name(), MissingReferenceError);
  // Copying a reference whose world is gone is allowed, and the copy reads as none too.
  Ref<Object> copy = ref;
  EXPECT_TRUE(copy == nullptr);
  EXPECT_EQ(World::Current(), &b);
}

// Which of two worlds goes first; the other goes second.
struct Order {
  // Gives the case a readable label where the test framework prints its parameter.
  const char* name;
  bool firstMadeGoesFirst;
  friend void PrintTo(const Order& o, std::ostream* os) { *os << o.name; }
};

class WorldsDestroyed : public ::testing::TestWithParam<Order> {};

// The second world is current at the start. FirstMadeFirst destroys the world that is not current,
// which must leave the current one alone; LastMadeFirst destroys the current one, which must hand
// over to the older.
TEST_P(WorldsDestroyed, InEitherOrderLeaveALiveCurrentWorldOrNone) {
  auto first = std::make_unique<World>();
  Object* inFirst = first->CreateObject("InFirst");
  auto* w1 = inFirst->AddComponent<Witness>();
  auto second = std::make_unique<World>();
  Object* inSecond = second->CreateObject("InSecond");
  auto* w2 = inSecond->AddComponent<Witness>();
  Ref<Object> r1(inFirst), r2(inSecond);
  World* destroyed1 = nullptr;
  World* destroyed2 = nullptr;
  w1->destroyedIn = &destroyed1;
  w2->destroyedIn = &destroyed2;
  // Plain addresses kept for comparison after the owners are reset; they are not followed once the
  // worlds are gone.
  World* const p1 = first.get();
  World* const p2 = second.get();

  // References to the owning pointers, so that reset destroys the world itself and empties first
  // or second.
  auto& goesFirst = GetParam().firstMadeGoesFirst ? first : second;
  auto& goesLast = GetParam().firstMadeGoesFirst ? second : first;
  World* const stays = goesLast.get();
  goesFirst.reset();
  EXPECT_EQ(World::Current(), stays) << "the live world is current";
  // The objects of the remaining world are untouched, whichever world that is.
  EXPECT_TRUE(GetParam().firstMadeGoesFirst ? static_cast<bool>(r2) : static_cast<bool>(r1));
  EXPECT_FALSE(GetParam().firstMadeGoesFirst ? static_cast<bool>(r1) : static_cast<bool>(r2));
  goesLast.reset();
  EXPECT_EQ(World::Current(), nullptr);
  EXPECT_FALSE(r1);
  EXPECT_FALSE(r2);
  // Holds even for the world that was not current when its destruction began.
  EXPECT_EQ(destroyed1, p1) << "teardown callbacks see their own world";
  EXPECT_EQ(destroyed2, p2);
}

INSTANTIATE_TEST_SUITE_P(Orders, WorldsDestroyed,
                         ::testing::Values(Order{"FirstMadeFirst", true},
                                           Order{"LastMadeFirst", false}),
                         test_names::ByName());

TEST(WorldContext, ScopesNestAndRestoreThePreviousLiveWorld) {
  auto a = std::make_unique<World>();
  auto b = std::make_unique<World>();
  EXPECT_EQ(World::Current(), b.get()) << "a new world is current";
  {
    World::Scope sa(*a);
    EXPECT_EQ(World::Current(), a.get());
    {
      World::Scope sb(*b);
      EXPECT_EQ(World::Current(), b.get());
    }
    EXPECT_EQ(World::Current(), a.get());
  }
  EXPECT_EQ(World::Current(), b.get());
  {
    World::Scope sa(*a);
    // The scope remembers b as the world to go back to. When it ends, b no longer exists, so it
    // must not be made current again.
    b.reset();  // the world the scope would restore goes inside it
    EXPECT_EQ(World::Current(), a.get());
  }
  EXPECT_EQ(World::Current(), a.get()) << "the one current before b was made, still alive";
  {
    World::Scope sa(*a);
    // Here the scope outlives the world it names, and b is gone as well, so no world is left to
    // become current.
    a.reset();  // the scoped world itself goes inside its scope
    EXPECT_EQ(World::Current(), nullptr);
  }
  EXPECT_EQ(World::Current(), nullptr);
  // Current answers null without a world; Get throws.
  EXPECT_THROW(World::Get(), Error);
}

TEST(WorldContext, CallbacksRunWithTheirOwnWorldCurrent) {
  World a;
  World b;
  Witness* w = nullptr;
  {
    World::Scope sb(b);
    // a is not current here, so AddComponent has to switch to a for the callback and back to b
    // afterwards.
    w = a.CreateObject("W")->AddComponent<Witness>();  // Awake runs now
  }
  EXPECT_EQ(w->inAwake, &a);
  EXPECT_EQ(World::Current(), &b);
  a.Tick(1.0 / 60);
  a.Tick(1.0 / 60);
  EXPECT_EQ(w->inUpdate, &a);
  // The switch made for each tick's callbacks is undone when the tick returns.
  EXPECT_EQ(World::Current(), &b);
}

class Counter : public System {
 public:
  int ticks = 0;
  void PreUpdate() override { ++ticks; }
};

TEST(WorldContext, SystemsAndLocalStateAreEachWorldsOwn) {
  World a;
  // RequireSystem makes the system when the world has none, while GetSystem just looks it up and
  // may give null.
  Counter& ca = a.RequireSystem<Counter>();
  World b;
  EXPECT_EQ(a.GetSystem<Counter>(), &ca);
  EXPECT_EQ(b.GetSystem<Counter>(), nullptr) << "b has not made one";
  Counter& cb = b.RequireSystem<Counter>();
  EXPECT_NE(&ca, &cb);
  // b is current at this point, yet the tick reaches a's counter alone.
  a.Tick(1.0 / 60);
  EXPECT_EQ(ca.ticks, 1);
  EXPECT_EQ(cb.ticks, 0);
  EXPECT_EQ(a.GetSystem<Counter>(), &ca);
  EXPECT_EQ(b.GetSystem<Counter>(), &cb);

  // Log counts belong to the world current when the message was written.
  Log::Warning("written while b is current");
  EXPECT_EQ(b.LoggedWarnings(), 1);
  EXPECT_EQ(a.LoggedWarnings(), 0);
  {
    World::Scope sa(a);
    // The static count is read from the current world, so the same call gives 0 inside this scope
    // and 1 after it.
    EXPECT_EQ(Log::WarningCount(), 0);
  }
  EXPECT_EQ(Log::WarningCount(), 1);
}

TEST(WorldContext, EachWorldLoadsItsOwnAssets) {
  namespace fs = std::filesystem;
  fs::path dir =
      fs::temp_directory_path() /
      ("brindle-worldctx-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  // The stream is a temporary and closes at the end of this statement, so the file is fully
  // written before the load.
  std::ofstream(dir / "red.json") << R"({"asset":"Material","fields":{"color":[1,0,0,1]}})";
  World a;
  // a was just made and is current, so the root is set for a.
  AssetDatabase::SetRoot(dir.string());
  auto red = AssetDatabase::Load<Material>("red.json");
  // The second load returns the very same asset and does not read a new one.
  EXPECT_EQ(AssetDatabase::Load<Material>("red.json"), red) << "loaded once per world";
  {
    // b is current inside this block; when it is destroyed at the end, a becomes current again and
    // the lookup below reads a's assets.
    World b;
    EXPECT_TRUE(AssetDatabase::LoadedOfType(TypeOf<Material>()).empty());
    EXPECT_NE(AssetDatabase::Root(), dir.string()) << "a's root is a's";
    // The file exists, but not under b's root.
    EXPECT_THROW(AssetDatabase::Load<Material>("red.json"), Error);
  }
  EXPECT_EQ(AssetDatabase::LoadedOfType(TypeOf<Material>()).size(), 1u);
  fs::remove_all(dir);
}

}  // namespace
