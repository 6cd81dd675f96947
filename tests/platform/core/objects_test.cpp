/*
 * Covers what a World hands out, namely references, query results, layers, scene unloading and
 * per-world locals, along with Event and Rng, which are used without one. Destroy takes effect for
 * a Ref immediately, while the object itself goes when the frame ends at Tick. Queries see
 * disabled components but pass over inactive objects unless asked to include them.
 */
#include <gtest/gtest.h>

#include "platform/core/event.h"
#include "platform/core/probe.h"
#include "platform/core/random.h"
#include "platform/core/type_builder.h"

namespace {
using namespace plat;
using plat_test::Probe;

class Marker : public Component {
  PLAT_COMPONENT(Marker, Component)
};

TEST(References, ReadAsNoneOnceDestroyedAndNeverComeBack) {
  World w;
  Object* a = w.CreateObject("A");
  auto* m = a->AddComponent<Marker>();
  Ref<Object> ro(a);
  Ref<Marker> rm(m);
  Ref<Component> rc(rm);
  w.Destroy(m);
  EXPECT_TRUE(ro);
  EXPECT_FALSE(rm);
  EXPECT_FALSE(rc);
  EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
  // Going through a dead reference throws instead of reaching the component, which is still
  // waiting for the frame to end.
  EXPECT_THROW(rm->Type(), MissingReferenceError);
  // Ends the frame so that the component is really removed and its slot may be used again.
  w.Tick(1.0 / 60);
  // A new object may take the freed slot; the old reference stays none.
  for (int i = 0; i < 4; ++i) w.CreateObject("B")->AddComponent<Marker>();
  EXPECT_FALSE(rm);
  w.Destroy(a);
  EXPECT_FALSE(ro);
  EXPECT_EQ(ro, nullptr);
}

TEST(References, DestroyingAParentTakesItsChildren) {
  World w;
  Object* p = w.CreateObject("P");
  Object* c = w.CreateObject("C", &p->Tf());
  Ref<Object> rc(c);
  w.Destroy(p);
  EXPECT_FALSE(rc);
  w.Tick(1.0 / 60);
  EXPECT_EQ(w.ObjectCount(), 0u);
}

TEST(Queries, FindDisabledComponentsAmongActiveObjects) {
  World w;
  Object* root = w.CreateObject("Root");
  Object* mid = w.CreateObject("Mid", &root->Tf());
  Object* leaf = w.CreateObject("Leaf", &mid->Tf());
  Object* hidden = w.CreateObject("Hidden", &root->Tf());
  hidden->SetActive(false);
  auto* onLeaf = leaf->AddComponent<Probe>();
  onLeaf->SetEnabled(false);
  auto* onHidden = hidden->AddComponent<Probe>();
  leaf->SetTag("Player");
  hidden->SetTag("Player");

  EXPECT_EQ(root->GetComponentInChildren<Probe>(), onLeaf);
  EXPECT_EQ(leaf->GetComponentInParent<Probe>(), onLeaf);
  // The search goes upward from mid, so a probe on its child does not count.
  EXPECT_EQ(mid->GetComponentInParent<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(w.FindObjectOfType<Probe>(), onLeaf);
  EXPECT_EQ(w.FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(w.FindObjectsOfType<Probe>(true).size(), 2u);
  EXPECT_EQ(w.FindWithTag("Player"), leaf);
  EXPECT_EQ(w.FindObjectsWithTag("Player"), std::vector<Object*>{leaf});
  // A base type matches derived components. Only the probe on leaf is counted, though three active
  // objects have a Tf().
  EXPECT_EQ(w.FindObjectsOfType<Component>().size(), 1u);
  (void)onHidden;
}

TEST(Queries, TaggedObjectsComeInSceneOrder) {
  World w;
  Object* b = w.CreateObject("B");
  Object* a = w.CreateObject("A");
  Object* a1 = w.CreateObject("A1", &a->Tf());
  Object* b1 = w.CreateObject("B1", &b->Tf());
  for (Object* o : {a, a1, b, b1}) o->SetTag("Opponent");
  // A parent comes before its child, and roots come in creation order. Neither the order of
  // tagging nor a1 being made before b1 shows in the result.
  EXPECT_EQ(w.FindObjectsWithTag("Opponent"), (std::vector<Object*>{b, b1, a, a1}));
}

TEST(Objects, LayersAreZeroToThirtyOne) {
  World w;
  Object* o = w.CreateObject("A");
  o->SetLayer(31);
  EXPECT_EQ(o->Layer(), 31);
  EXPECT_THROW(o->SetLayer(32), Error);
  EXPECT_THROW(o->SetLayer(-1), Error);
}

TEST(Objects, SurvivorsOutliveSceneUnload) {
  World w;
  Scene* s = w.ActiveScene();
  Object* keep = w.CreateObject("Keep");
  Object* lose = w.CreateObject("Lose");
  w.MarkSurvivesSceneLoad(keep);
  Ref<Object> rk(keep), rl(lose);
  w.UnloadScene(s);
  EXPECT_TRUE(rk);
  EXPECT_FALSE(rl);
  EXPECT_TRUE(keep->SurvivesSceneLoad());
}

TEST(Events, RunInOrderAddedAndDoNothingWithoutHandlers) {
  Event<int> e;
  e.Invoke(1);
  std::vector<int> seen;
  e.Add([&](int v) { seen.push_back(v * 10); });
  auto t = e.Add([&](int v) { seen.push_back(v * 100); });
  e.Invoke(2);
  e.Remove(t);
  e.Invoke(3);
  EXPECT_EQ(seen, (std::vector<int>{20, 200, 30}));
  // Set replaces the handlers that were there and leaves one, so 4 adds only -4.
  e.Set([&](int v) { seen.push_back(-v); });
  e.Invoke(4);
  EXPECT_EQ(seen.back(), -4);
  EXPECT_EQ(e.Count(), 1u);
}

TEST(RandomGenerator, SameSeedSameSequenceAndRangesHold) {
  Rng a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    int x = a.Range(3, 7);
    EXPECT_EQ(x, b.Range(3, 7));
    // Whole-number ranges leave out their upper end, giving 3 to 6 here; the float range below may
    // reach its upper end.
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7);
    float f = a.Range(0.95f, 1.0f);
    // Drawn and thrown away to keep b in step with a, which has just drawn a float too.
    b.Range(0.95f, 1.0f);
    EXPECT_GE(f, 0.95f);
    EXPECT_LE(f, 1.0f);
    differs |= c.Range(3, 7) != x;
  }
  EXPECT_TRUE(differs);
  // Equal bounds leave nothing to choose from and give the bound itself.
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace

namespace {
struct CountedLocal {
  static inline int alive = 0;
  CountedLocal() { ++alive; }
  ~CountedLocal() { --alive; }
  int value = 0;
};
}  // namespace

TEST(WorldLocal, EachWorldHoldsItsOwnInstanceUntilItIsDestroyed) {
  {
    plat::World a;
    a.Local<CountedLocal>().value = 1;
    {
      plat::World b;
      // FindLocal only looks, so it gives null here. Local creates the instance on first use,
      // which takes alive to 2.
      EXPECT_EQ(b.FindLocal<CountedLocal>(), nullptr);
      b.Local<CountedLocal>().value = 2;
      EXPECT_EQ(CountedLocal::alive, 2);
      EXPECT_EQ(a.Local<CountedLocal>().value, 1);
    }
    EXPECT_EQ(CountedLocal::alive, 1);
    EXPECT_EQ(&a.Local<CountedLocal>(), a.FindLocal<CountedLocal>());
  }
  EXPECT_EQ(CountedLocal::alive, 0);
}
