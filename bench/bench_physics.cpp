// One physics step of a busy level: 5 racers moved by their transforms
// over 2,000 static boxes, each casting 3 rays per step.
#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace {
using namespace plat;

constexpr int kColumns = 20;  // across the track
constexpr int kRows = 100;    // along it: 20 x 100 = 2,000 boxes

// Walks forward by its transform and probes the ground, like a racer's
// layer detectors.
class Racer : public Component {
  PLAT_COMPONENT(Racer, Component)

 public:
  float speed = 6;
  int hits = 0;
  void Update() override {
    Vec3 p = Tf().Position();
    p.z += speed * GetWorld().GetClock().deltaTime;
    if (p.z > kRows - 2) p.z = 1;  // back to the start of the track
    Tf().SetPosition(p);
  }
  void FixedUpdate() override {
    Vec3 p = Tf().Position();
    RaycastHit hit;
    hits += Physics::Raycast(p, {0, -1, 0}, kInfinity, 1 << 7, hit);
    hits += Physics::Raycast(p + Vec3(0, 0, 0.5f), {0, -1, 0}, 3, 1 << 7, hit);
    hits += Physics::Raycast(p, {0, 0, 1}, 2, Physics::kDefaultRaycastLayers, hit);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Log::Init(false);
  World world;
  world.GetClock().fixedDeltaTime = 0.02f;
  for (int x = 0; x < kColumns; ++x)
    for (int z = 0; z < kRows; ++z) {
      Object* o = world.CreateObject("Box");
      o->SetLayer(7);
      o->Tf().SetPosition({x, 0, z});
      o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    }
  std::vector<Racer*> racers;
  for (int i = 0; i < 5; ++i) {
    Object* o = world.CreateObject("Racer");
    o->Tf().SetPosition({2 + i * 3.5f, 1.5f, 1});
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(2);
    o->AddComponent<RigidBody>()->SetConstraints(RigidBody::kFreezeRotation);
    racers.push_back(o->AddComponent<Racer>());
  }
  for (int i = 0; i < 50; ++i) world.Tick(0.02);  // settle on the floor
  for (auto _ : state) world.Tick(0.02);          // one fixed step per frame
  int hits = 0;
  for (Racer* r : racers) hits += r->hits;
  state.counters["rayHits"] = hits;
  state.counters["racerY"] = racers[0]->Tf().Position().y;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
