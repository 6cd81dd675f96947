#include <fmt/format.h>

#include <chrono>

#include "platform/core/world.h"
#include "platform/gfx/renderer.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_data.h"
#include "platform/render/trail_renderer.h"

namespace plat {
namespace {

class NullRenderer : public Renderer {
 public:
  void Render(World&, int width, int height) override {
    auto start = std::chrono::steady_clock::now();
    RenderData& data = RenderData::Get();
    batcher_.Update(data);
    stats_ = {};
    stats_.batches = batcher_.Stats();
    stats_.drawCalls = static_cast<int>(batcher_.Items().size());
    for (auto* t : data.Trails())
      stats_.drawCalls += t->IsActiveAndEnabled() && t->PositionCount() > 1;
    for (auto* l : data.Lines())
      stats_.drawCalls += l->IsActiveAndEnabled() && l->PositionCount() > 1;
    for (auto* p : data.ParticleSystems())
      stats_.drawCalls += p->IsActiveAndEnabled() && p->IsAlive();
    RunOverlays(width, height);
    stats_.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  PixelImage ReadPixels() override { return {}; }
  const char* Name() const override { return "null"; }

 private:
  MeshBatcher batcher_;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer() {
  return std::make_unique<NullRenderer>();
}

std::string FormatStats(const FrameStats& s, double frameMs) {
  return fmt::format(
      "{:.2f} ms/frame, render {:.2f} ms, {} draws, {} tris, {} chunks ({} rebuilt, {} patched), "
      "{} KiB up",
      frameMs, s.cpuMs, s.drawCalls, s.triangles, s.batches.chunks, s.batches.chunksRebuilt,
      s.batches.chunksPatched, s.uploadedBytes / 1024);
}

}  // namespace plat
