// Headless drawing of a terrain-like scene: 5,000 dynamic blocks sharing one
// material (30 of them edited every frame) and a curl-like mesh growing by a
// ring a frame. Reports draw calls and frame time; goal: at most 60 draws.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>

#include "platform/core/asset.h"
#include "platform/core/world.h"
#include "platform/gfx/gfx.h"
#include "platform/render/render.h"
#include "platform/screen/screen.h"

namespace {
using namespace plat;

constexpr int kW = 540, kH = 960, kSide = 100, kRows = 50, kRingVertices = 16;

// Adds ring k of a tube bent round a circle of radius 8 centred at (0, 1.5, 25). Rings must come
// in order of k, since each is joined to the last 16 vertices already in the mesh.
void AppendRing(Mesh& mesh, int k) {
  std::vector<Vec3> v;
  std::vector<std::uint32_t> idx;
  std::uint32_t base = mesh.VertexCount();
  float t = k * 0.02f;
  Vec3 c(8 * std::cos(t), 1.5f, 8 * std::sin(t) + 25);
  for (int i = 0; i < kRingVertices; ++i) {
    float a = i * 2 * kPi / kRingVertices;
    // The offset runs along the circle's radius and straight up, so each ring stands square to the
    // path.
    v.push_back(c + Vec3(0.6f * std::cos(a) * std::cos(t), 0.6f * std::sin(a),
                         0.6f * std::cos(a) * std::sin(t)));
  }
  // The first ring has no predecessor and adds vertices without triangles.
  if (base >= kRingVertices)
    for (std::uint32_t i = 0; i < kRingVertices; ++i) {
      // The modulo closes the tube: after vertex 15 comes vertex 0. For k = 1, base is 16 and p is
      // 0.
      std::uint32_t j = (i + 1) % kRingVertices, p = base - kRingVertices;
      for (std::uint32_t x : {p + i, base + i, base + j, p + i, base + j, p + j}) idx.push_back(x);
    }
  mesh.AppendVertices(v, {}, idx);
}

void BM_DrawTerrain(benchmark::State& state) {
  std::string error;
  // Declared before the renderer, so the context is destroyed after it.
  auto gl = EglHeadless::Create(kW, kH, &error);
  if (!gl) {
    state.SkipWithError(("no EGL context: " + error).c_str());
    return;
  }
  World world;
  auto renderer = CreateGlRenderer(AssetDatabase::Root() + "/shaders");
  Screen::SetSize(kW, kH);
  Object* cam = world.CreateObject("Camera");
  cam->Tf().SetPosition({50, 40, -20});
  cam->Tf().SetRotation(Euler(45, 0, 0));
  cam->AddComponent<Camera>();
  world.CreateObject("Sun")->AddComponent<Light>();

  auto soil = Material::Create({0.6f, 0.45f, 0.3f, 1});
  std::vector<std::shared_ptr<Mesh>> blocks;
  for (int x = 0; x < kSide; ++x)
    for (int z = 0; z < kRows; ++z) {
      Object* o = world.CreateObject("Block");
      o->Tf().SetPosition({x + 0.5f, 0.5f, z + 0.5f});
      // One mesh per block, so pressing one leaves the others as they are; only the material is
      // shared.
      auto mesh = MakeBoxMesh();
      mesh->MarkDynamic();
      o->AddComponent<MeshFilter>()->SetMesh(mesh);
      o->AddComponent<MeshRenderer>()->SetSharedMaterial(soil);
      blocks.push_back(mesh);
    }
  auto curl = Mesh::Create("curl");
  curl->MarkDynamic();
  Object* curlObject = world.CreateObject("Curl");
  curlObject->AddComponent<MeshFilter>()->SetMesh(curl);
  curlObject->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create({1, 0.6f, 0.2f, 1}));

  int ring = 0;
  // Two rings give the curl its first triangles. The render that follows is outside the timed
  // loop, so its figures stay out of the sums below.
  for (; ring < 2; ++ring) AppendRing(*curl, ring);
  renderer->Render(world, kW, kH);

  std::uint64_t next = 0;
  double draws = 0, uploaded = 0, patched = 0;
  const std::vector<Vec3> base = blocks[0]->Vertices();
  for (auto _ : state) {
    // 30 blocks pressed a little lower, a different 30 each frame.
    for (int i = 0; i < 30; ++i) {
      // 7919 shares no factor with 5,000, so the picks (0, 2919, 838, ...) reach every block once
      // before any repeats, after about 167 frames.
      Mesh& m = *blocks[(next++ * 7919) % blocks.size()];
      std::vector<Vec3> v = m.Vertices();
      // Only vertices above the block's origin sink: 0.5 becomes 0.45, then 0.405 on a second
      // visit.
      for (Vec3& p : v) p.y = p.y > 0 ? p.y * 0.9f : p.y;
      m.SetVertices(v);
    }
    AppendRing(*curl, ring++);
    renderer->Render(world, kW, kH);
    glFinish();  // count the GPU's work in the frame time
    draws += renderer->Stats().drawCalls;
    uploaded += renderer->Stats().uploadedBytes;
    patched += renderer->Stats().batches.chunksPatched;
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = draws / n;
  state.counters["uploaded_KiB"] = uploaded / n / 1024;
  state.counters["chunks_patched"] = patched / n;
  // The last frame's value, unlike the averages above.
  state.counters["chunks"] = renderer->Stats().batches.chunks;
  state.counters["curl_vertices"] = curl->VertexCount();
  state.SetLabel(gl->RendererName());
}
// The fixed count also fixes the curl's final length: 302 rings, the last at 6.02 radians, just
// short of a full turn.
BENCHMARK(BM_DrawTerrain)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
