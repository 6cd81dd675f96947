#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/type_builder.h"
#include "platform/core/world.h"

// Removal leaves holes in the world's lists and compacts them later: the
// order of calls and queries must be creation order throughout.

namespace {
using namespace plat;

struct UpdateOrder {
  std::vector<int> ids;
};

class Ticker : public Component {
  PLAT_COMPONENT(Ticker, Component)
 public:
  int id = 0;
  void Update() override { GetWorld().Local<UpdateOrder>().ids.push_back(id); }
};

class Other : public Component {
  PLAT_COMPONENT(Other, Component)
};

std::vector<int> OneFrame(World& w) {
  w.Local<UpdateOrder>().ids.clear();
  w.Tick(1.0 / 60);
  return w.Local<UpdateOrder>().ids;
}

TEST(Removal, UpdatesKeepCreationOrderThroughHolesAndCompaction) {
  World w;
  Object* host = w.CreateObject("Host");
  std::vector<Ticker*> t;
  std::vector<int> expect;
  for (int i = 0; i < 40; ++i) {
    // Components on one object and on objects of their own, interleaved.
    Object* o = i % 3 ? host : w.CreateObject("T" + std::to_string(i));
    t.push_back(o->AddComponent<Ticker>());
    t.back()->id = i;
  }
  OneFrame(w);
  // Remove a few (holes), then most (compaction), adding new ones between.
  std::vector<bool> gone(40, false);
  for (int i : {3, 17, 18, 39}) w.Destroy(t[i]), gone[i] = true;
  for (int i = 0; i < 40; ++i) expect.push_back(i);
  std::erase_if(expect, [&](int i) { return gone[i]; });
  OneFrame(w);
  EXPECT_EQ(OneFrame(w), expect);
  for (int i = 0; i < 40; ++i) {
    if (gone[i] || i % 5 == 0) continue;
    // Those on the shared object go one by one, the others with their object.
    if (i % 3)
      w.Destroy(t[i]);
    else
      w.Destroy(&t[i]->Obj());
    gone[i] = true;
  }
  expect.clear();
  for (int i = 0; i < 40; ++i)
    if (!gone[i]) expect.push_back(i);
  OneFrame(w);
  Ticker* late = w.CreateObject("Late")->AddComponent<Ticker>();
  late->id = 100;
  expect.push_back(100);
  OneFrame(w);  // its first frame starts it
  EXPECT_EQ(OneFrame(w), expect);
  // Host, T0, T15, T30, Late, and T3, T18, T39 that only lost their component.
  EXPECT_EQ(w.ObjectCount(), 8u);
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST(Removal, TypeQueriesSkipRemovedAndKeepOrder) {
  World w;
  std::vector<Ticker*> t;
  for (int i = 0; i < 20; ++i) {
    Object* o = w.CreateObject("O");
    t.push_back(o->AddComponent<Ticker>());
    t.back()->id = i;
    o->AddComponent<Other>();
  }
  for (int i = 0; i < 20; ++i)
    if (i % 4 != 1) w.Destroy(t[i]);
  w.Tick(1.0 / 60);
  std::vector<int> ids;
  for (Ticker* x : w.FindObjectsOfType<Ticker>()) ids.push_back(x->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 5, 9, 13, 17}));
  EXPECT_EQ(w.FindObjectsOfType<Other>().size(), 20u);
  EXPECT_EQ(w.ObjectCount(), 20u);
}

TEST(TagIndex, FollowsRetaggingDestructionAndActivity) {
  World w;
  Object* a = w.CreateObject("A");
  Object* b = w.CreateObject("B");
  Object* bChild = w.CreateObject("BChild", &b->Tf());
  Object* c = w.CreateObject("C");
  // Tagged in an order unlike the scene order: queries follow the scene.
  c->SetTag("Racer");
  bChild->SetTag("Racer");
  a->SetTag("Racer");
  EXPECT_EQ(w.FindObjectsWithTag("Racer"), (std::vector<Object*>{a, bChild, c}));
  EXPECT_EQ(w.FindWithTag("Racer"), a);
  a->SetTag("Player");
  EXPECT_EQ(w.FindWithTag("Racer"), bChild);
  EXPECT_EQ(w.FindWithTag("Player"), a);
  b->SetActive(false);
  EXPECT_EQ(w.FindObjectsWithTag("Racer"), (std::vector<Object*>{c}));
  b->SetActive(true);
  w.Destroy(bChild);
  EXPECT_EQ(w.FindWithTag("Racer"), c);
  w.Tick(1.0 / 60);
  EXPECT_EQ(w.FindObjectsWithTag("Racer"), (std::vector<Object*>{c}));
  // The default tag is every untagged object's, in scene order.
  EXPECT_EQ(w.FindObjectsWithTag("Untagged"), (std::vector<Object*>{b}));
  w.Destroy(a);
  w.Tick(1.0 / 60);
  EXPECT_EQ(w.FindWithTag("Player"), nullptr);
  EXPECT_EQ(w.FindWithTag("Nobody"), nullptr);
}

}  // namespace
