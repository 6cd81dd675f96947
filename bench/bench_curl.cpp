// One curl's frame while winding, short and long: the cost of a frame must
// not grow with the curl's length.

#include <benchmark/benchmark.h>

#include "game/curl/curl_mesh_generator.h"
#include "platform/core/log.h"
#include "platform/render/primitives.h"
#include "platform/scene/loader.h"

namespace {
using namespace plat;
using namespace tulvane::brindle;

void BM_CurlWindingFrame(benchmark::State& state) {
  const int rings = static_cast<int>(state.range(0));
  Log::Init(false);
  World w;
  RegisterBuiltinMeshes();
  Object* mount = w.CreateObject("Mount");
  auto* curl = Instantiate(AssetDatabase::Load<Template>("templates/curl.json"), &mount->Tf())
                   ->GetComponent<CurlMeshGenerator>();
  const double dt = 1.0 / 60;
  w.Tick(dt);
  curl->Increase();
  while (curl->VerticesCount() / 4 < rings) w.Tick(dt);
  int sinceRewind = 0;
  float theta0 = curl->Theta();
  for (auto _ : state) {
    w.Tick(dt);
    if (++sinceRewind == 50) {
      // Unwind what was just wound so the length stays near `rings`.
      state.PauseTiming();
      curl->Decrease();
      while (curl->Theta() > theta0) w.Tick(dt);
      curl->Increase();
      sinceRewind = 0;
      state.ResumeTiming();
    }
  }
  state.counters["rings"] = curl->VerticesCount() / 4.0;
}
BENCHMARK(BM_CurlWindingFrame)->Arg(20)->Arg(1400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
