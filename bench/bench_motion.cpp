// The motion library's costs: the polyline mesh of a drawn line, short and
// long (one call per line, when the finger lifts), and a frame of thirty
// walkers on the target controllers, with the worst frame beside the median
// (in thread CPU time).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "foundation/ai/kel_move_target_without_notice_ai_target_controller_base.h"
#include "foundation/ai/kel_random_ai_target_controller.h"
#include "foundation/drawing/kel_mesh_generator.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/core/type_builder.h"

namespace {
using namespace plat;
using namespace tulvane::ai;
using tulvane::drawing::KelMeshGenerator;

// This thread's CPU time: a frame's own cost, without the time the machine
// gave to other work meanwhile.
double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// A hand-drawn wave: straight stretches and bends, pixel jitter included.
std::vector<Vec2> DrawnLine(int points) {
  std::vector<Vec2> p;
  for (int i = 0; i < points; ++i) {
    float x = i * 0.05f;
    p.emplace_back(x, std::sin(x * 0.7f) * 2 + ((i * 7) % 3) * 0.004f);
  }
  return p;
}

void BM_PolylineMesh(benchmark::State& state) {
  World w;
  std::vector<Vec2> line = DrawnLine(static_cast<int>(state.range(0)));
  std::uint32_t vertices = 0;
  for (auto _ : state) {
    auto mesh = KelMeshGenerator::BuildMesh(line);
    vertices = mesh->VertexCount();
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["pieces"] = vertices / 8.0;
}
BENCHMARK(BM_PolylineMesh)->Arg(50)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Names the owner's chase object.
class Chase : public KelMoveTargetWithoutNoticeAITargetControllerBase {
  PLAT_COMPONENT(Chase, KelMoveTargetWithoutNoticeAITargetControllerBase)
 public:
  Ref<Object> target;

 protected:
  Transform* GetCurrentTarget() override { return target ? &target->Tf() : nullptr; }
};

// A frame of 30 walkers, ten on each controller, among 40 waypoints: the
// controllers' own work (reach tests, new targets, the weaving routines).
void BM_TargetControllersFrame(benchmark::State& state) {
  World w;
  Random::InitState(3);
  for (int i = 0; i < 40; ++i) {
    Object* p = w.CreateObject("Waypoint");
    p->Tf().SetPosition({std::sin(i * 1.3f) * 15, 0, std::cos(i * 0.7f) * 15});
    p->AddComponent<KelAITargetPoint>();
  }
  Object* ball = w.CreateObject("Ball");
  std::vector<IKelAITargetController*> controllers;
  for (int i = 0; i < 30; ++i) {
    Object* o = w.CreateObject("Walker");
    IKelAITargetController* c = nullptr;
    if (i % 3 == 0) c = o->AddComponent<KelRandomAITargetController>();
    if (i % 3 == 1) c = o->AddComponent<KelSequentialRandomAITargetController>();
    if (i % 3 == 2) {
      auto* chase = o->AddComponent<Chase>();
      chase->target = ball;
      c = chase;
    }
    c->Initialize(&o->Tf());
    c->GoToNext();
    controllers.push_back(c);
  }
  const double dt = 1.0 / 60;
  w.Tick(dt);  // the first frame starts the components
  std::vector<double> us;
  for (auto _ : state) {
    double t0 = ThreadMicros();
    for (IKelAITargetController* c : controllers) {
      Transform& o = *c->Owner();
      if (c->IsReachedToTargetPosition(0.5f)) {
        if (c->Target() == &ball->Tf())
          ball->Tf().SetPosition(-ball->Tf().Position() + Vec3(3, 0, 1));
        c->GoToNext();
        continue;
      }
      Vec3 to = c->TargetPosition() - o.Position();
      to.y = 0;
      float d = glm::length(to);
      if (d > 1e-4f) o.Translate(to / d * std::fmin(d, 4 * static_cast<float>(dt)), Space::kWorld);
    }
    w.Tick(dt);
    us.push_back(ThreadMicros() - t0);
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["worst_us"] = us.back();
  state.counters["errors"] = w.ErrorCount();
}
BENCHMARK(BM_TargetControllersFrame)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
