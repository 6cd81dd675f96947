/*
 * Does the CPU side of a frame without a GPU call of its own: it batches the render data, works
 * out the draw count, clears the dirty marks and runs the overlays. Also turns the figures of a
 * frame into a line of text.
 */
#include <fmt/format.h>

#include <chrono>

#include "platform/core/world.h"
#include "platform/gfx/effect_batch.h"
#include "platform/gfx/renderer.h"
#include "platform/render/camera.h"
#include "platform/render/render_data.h"

namespace plat {
namespace {

class NullRenderer : public Renderer {
 public:
  void Render(World&, int width, int height) override {
    auto start = std::chrono::steady_clock::now();
    RenderData& data = RenderData::Get();
    batcher_.Update(data);
    // Reset before the overlays run, since they add to these figures.
    stats_ = {};
    stats_.batches = batcher_.Stats();
    // The sky, the mesh items, the effect runs: as the GL backend draws them.
    int cameras = 0;
    for (Camera* c : data.Cameras()) cameras += c->IsActiveAndEnabled();
    // One sky, 5 items and 3 effect runs make 9 draws per camera, so 18 with two active cameras.
    int perCamera = 1 + static_cast<int>(batcher_.Items().size()) + EffectBatcher::CountItems(data);
    stats_.drawCalls = cameras * perCamera;
    // Nothing is uploaded, yet the marks are cleared as after an upload, so changes do not pile up
    // across frames.
    for (const DrawItem& it : batcher_.Items()) {
      if (it.mesh)
        it.mesh->ClearDirty();
      else
        it.merged->ClearDirty();
    }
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

// KiB are whole and rounded down: 1535 bytes print as 1.
std::string FormatStats(const FrameStats& s, double frameMs) {
  return fmt::format(
      "{:.2f} ms/frame, render {:.2f} ms, {} draws, {} tris, {} chunks ({} rebuilt, {} patched), "
      "{} KiB up",
      frameMs, s.cpuMs, s.drawCalls, s.triangles, s.batches.chunks, s.batches.chunksRebuilt,
      s.batches.chunksPatched, s.uploadedBytes / 1024);
}

}  // namespace plat
