/*
 * Checks that a world can run its components' phase callbacks in an order drawn from a seed.
 * Numbered components append their numbers to a RunLog kept in the world's local state, and
 * OneFrame fills the world on first use, runs a frame and returns a copy of that log. The tests
 * compare the copies with creation order, with a later frame and with another world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace core_test {
namespace {
using namespace plat;

// Notes its number in the world's run log in each update phase.
struct RunLog {
  std::vector<int> fixed, update, late;
};
class Numbered : public Component {
  PLAT_COMPONENT(Numbered, Component)
 public:
  int number = 0;
  void FixedUpdate() override { GetWorld().Local<RunLog>().fixed.push_back(number); }
  void Update() override { GetWorld().Local<RunLog>().update.push_back(number); }
  void LateUpdate() override { GetWorld().Local<RunLog>().late.push_back(number); }
};

constexpr int kCount = 12;

// One frame of a world of kCount components, numbered in creation order.
RunLog OneFrame(World& w, bool reset = true) {
  // Several worlds are alive at once in these tests, so the helper makes w current while it works.
  World::Scope scope(w);
  // A world is filled on the first call; later calls tick the same components, which lets a test
  // compare frames.
  if (w.ObjectCount() == 0)
    for (int i = 0; i < kCount; ++i)
      w.CreateObject("N" + std::to_string(i))->AddComponent<Numbered>()->number = i;
  // Without the reset the log would hold the numbers of earlier frames too.
  if (reset) w.Local<RunLog>() = {};
  // A frame exactly one fixed step long, so the fixed phase is due once, like the other two.
  w.Tick(w.GetClock().fixedDeltaTime);
  return w.Local<RunLog>();
}

std::vector<int> InOrder() {
  std::vector<int> v;
  for (int i = 0; i < kCount; ++i) v.push_back(i);
  return v;
}

TEST(PhaseShuffle, EveryComponentRunsOncePerPhaseInAnOrderOfTheSeed) {
  int shuffled = 0;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    World w;
    w.SetPhaseShuffle(seed);
    RunLog first = OneFrame(w);
    for (auto* phase : {&first.fixed, &first.update, &first.late}) {
      // A component that was skipped or ran twice would make the sorted list differ from 0 to 11.
      std::vector<int> sorted = *phase;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, InOrder()) << "seed " << seed;
    }
    if (first.update != InOrder()) ++shuffled;
    EXPECT_EQ(OneFrame(w).update, first.update) << "the order holds from frame to frame";

    World again;
    again.SetPhaseShuffle(seed);
    EXPECT_EQ(OneFrame(again).update, first.update) << "the same seed, the same order";
  }
  EXPECT_EQ(shuffled, 3)
      << "twelve components keep their creation order by chance once in 479001600";

  World a, b;
  a.SetPhaseShuffle(1);
  b.SetPhaseShuffle(2);
  EXPECT_NE(OneFrame(a).update, OneFrame(b).update);
}

TEST(PhaseShuffle, OffByDefaultAndWhenCleared) {
  World w;
  EXPECT_EQ(OneFrame(w).update, InOrder());
  w.SetPhaseShuffle(5);
  EXPECT_NE(OneFrame(w).update, InOrder());
  w.ClearPhaseShuffle();
  EXPECT_EQ(OneFrame(w).update, InOrder());
}

TEST(PhaseShuffle, AComponentAddedLaterJoinsTheShuffledOrder) {
  World w;
  w.SetPhaseShuffle(9);
  OneFrame(w);
  {
    World::Scope scope(w);
    w.CreateObject("Late")->AddComponent<Numbered>()->number = kCount;
  }
  // The first frame after the addition must already list thirteen numbers, twelve old and one new.
  RunLog next = OneFrame(w);
  EXPECT_EQ(next.update.size(), static_cast<size_t>(kCount + 1));
  EXPECT_EQ(w.ErrorCount(), 0);
}

}  // namespace
PLAT_REGISTER(Numbered);
}  // namespace core_test
