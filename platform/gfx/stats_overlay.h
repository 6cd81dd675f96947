#pragma once
// The frame statistics in the top left corner: frame time, draw calls and
// triangles as figures, with a bar each for the first two (frame time full
// at 33.3 ms with a notch at 16.7; draw calls full at 60 with a notch at
// the goal of 30). Built as coloured quads in pixels (plain data, testable
// without a GPU) and drawn in one draw call.

#include <memory>
#include <string>

#include "platform/gfx/geometry.h"
#include "platform/gfx/renderer.h"

namespace plat {

// "16.7 MS", "27 DRAWS", "35437 TRIS": the panel's three lines.
std::string StatsLine(int row, const FrameStats& stats, double frameMs);

// Pixel cell size of the panel's text for a framebuffer of `height`.
int StatsUnit(int height);

// The panel as quads (two triangles each) in pixels from the top left, a
// colour per vertex; `width` and `height` are the framebuffer's.
OwnedGeometry BuildStatsPanel(const FrameStats& stats, double frameMs, int width, int height);

class StatsOverlay {
 public:
  // Needs a current GL context (also when destroyed). Throws
  // std::runtime_error when the shaders in `shaderDir` do not build.
  explicit StatsOverlay(const std::string& shaderDir, bool gles = false);
  ~StatsOverlay();
  StatsOverlay(const StatsOverlay&) = delete;
  StatsOverlay& operator=(const StatsOverlay&) = delete;

  // Draws the panel over the current framebuffer (call as an overlay of
  // `renderer`, whose figures it shows and to which it adds its draw).
  void Draw(Renderer& renderer, double frameMs, int width, int height);

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
  std::shared_ptr<OwnedGeometry> panel_ = std::make_shared<OwnedGeometry>();
  std::uint64_t frame_ = 0;
};

}  // namespace plat
