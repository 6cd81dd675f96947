#pragma once
// Draws the render data of a world into the current framebuffer. Backends:
// a null one (the default, for tests: it batches and counts but touches no
// GPU) and OpenGL 3.3 core (gl_renderer.h). Overlays (the 2D UI, the frame
// statistics) are called after the scene, in the order added, and count
// their draws into the frame's figures.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/batcher.h"
#include "platform/gfx/image.h"

namespace plat {

class World;

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  std::size_t uploadedBytes = 0;
  double cpuMs = 0;  // time spent in Render
  BatchStats batches;
};

class Renderer {
 public:
  using Overlay = std::function<void(int width, int height)>;
  virtual ~Renderer() = default;

  // Draws `world` into a `width` x `height` pixel framebuffer.
  virtual void Render(World& world, int width, int height) = 0;
  // The pixels of the framebuffer drawn last (empty for the null backend).
  virtual PixelImage ReadPixels() = 0;
  virtual const char* Name() const = 0;

  const FrameStats& Stats() const { return stats_; }
  int AddOverlay(Overlay o) {
    overlays_.push_back({++nextOverlay_, std::move(o)});
    return nextOverlay_;
  }
  void RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& e) { return e.first == id; });
  }
  // Overlays add what they draw to the frame's figures.
  void CountOverlayDraws(int draws, int triangles) {
    stats_.drawCalls += draws;
    stats_.triangles += triangles;
  }

 protected:
  void RunOverlays(int width, int height) {
    for (auto& [id, o] : overlays_) o(width, height);
  }
  FrameStats stats_;

 private:
  std::vector<std::pair<int, Overlay>> overlays_;
  int nextOverlay_ = 0;
};

// Counts what a GPU backend would draw.
std::unique_ptr<Renderer> CreateNullRenderer();

// One line of the figures, e.g. for a window title.
std::string FormatStats(const FrameStats& s, double frameMs);

}  // namespace plat
