/*
 * Turns a frame's figures into a small panel of coloured quads and draws it with one indexed call.
 * BuildStatsPanel is pure geometry: it lays out the text of StatsLine in a built-in pixel font and
 * adds two bars, all sized in multiples of StatsUnit. StatsOverlay::Draw rebuilds the panel on
 * each call, uploads it through a geometry cache and adds its own cost to the renderer's counts.
 */
#include "platform/gfx/stats_overlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/gfx/gl_geometry_cache.h"
#include "platform/gfx/gl_program.h"

namespace plat {
namespace {

constexpr int kGlyphW = 3, kGlyphH = 5;

// Rows of three pixels, top first, high bit on the left.
std::array<std::uint8_t, kGlyphH> Glyph(char c) {
  // Covers just the characters StatsLine produces, so new wording there may need new cases.
  // Others, the space included, come out blank but still take up a cell.
  switch (c) {
    case '0':
      return {7, 5, 5, 5, 7};
    case '1':
      return {2, 6, 2, 2, 7};
    case '2':
      return {7, 1, 7, 4, 7};
    case '3':
      return {7, 1, 7, 1, 7};
    case '4':
      return {5, 5, 7, 1, 1};
    case '5':
      return {7, 4, 7, 1, 7};
    case '6':
      return {7, 4, 7, 5, 7};
    case '7':
      return {7, 1, 1, 2, 2};
    case '8':
      return {7, 5, 7, 5, 7};
    case '9':
      return {7, 5, 7, 1, 7};
    case '.':
      return {0, 0, 0, 0, 2};
    case 'A':
      return {2, 5, 7, 5, 5};
    case 'D':
      return {6, 5, 5, 5, 6};
    case 'I':
      return {7, 2, 2, 2, 7};
    case 'M':
      return {5, 7, 7, 5, 5};
    case 'R':
      return {6, 5, 6, 5, 5};
    case 'S':
      return {3, 4, 2, 1, 6};
    case 'T':
      return {7, 2, 2, 2, 2};
    case 'W':
      return {5, 5, 7, 7, 5};
    default:
      return {0, 0, 0, 0, 0};
  }
}

void Quad(OwnedGeometry& g, float x0, float y0, float x1, float y1, Vec4 color) {
  // Indices are relative to the vertices already present: the second quad starts at 4 and adds 4,
  // 5, 6 and 4, 6, 7.
  auto base = static_cast<std::uint32_t>(g.positions.size());
  for (Vec3 p : {Vec3(x0, y0, 0), Vec3(x1, y0, 0), Vec3(x1, y1, 0), Vec3(x0, y1, 0)}) {
    g.positions.push_back(p);
    g.colors.push_back(color);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) g.indices.push_back(base + i);
}

}  // namespace

std::string StatsLine(int row, const FrameStats& stats, double frameMs) {
  switch (row) {
    case 0:
      return fmt::format("{:.1f} MS", frameMs);
    case 1:
      return fmt::format("{} DRAWS", stats.drawCalls);
    default:
      return fmt::format("{} TRIS", stats.triangles);
  }
}

int StatsUnit(int height) {
  // Whole pixels keep the glyph edges sharp: a height of 960 gives 3, 1920 gives 6, and anything
  // below 960 stays at 2.
  return std::max(2, height / 320);
}

OwnedGeometry BuildStatsPanel(const FrameStats& stats, double frameMs, int width, int height) {
  OwnedGeometry g;
  const float u = static_cast<float>(StatsUnit(height));
  // Leaves room for 11 characters. At 540 x 960, u is 3, a line is 21 high, the text 132 wide, and
  // the bars start at 138 and are 135 wide.
  const float lineH = (kGlyphH + 2) * u, textW = 11 * (kGlyphW + 1) * u;
  const float barW = std::max(40.0f, width / 4.0f), barX = u + textW + u;
  // Added first, so the text and bars come later in index order and are drawn over it.
  Quad(g, 0, 0, barX + barW + u, 3 * lineH + u, {0.1f, 0.1f, 0.1f, 1});
  const Vec4 text{1, 1, 1, 1};
  for (int row = 0; row < 3; ++row) {
    float x = u, y = u + row * lineH;
    for (char c : StatsLine(row, stats, frameMs)) {
      auto glyph = Glyph(c);
      // Shifting 4 right by gx tests the bits from left to right: a row of 6 (binary 110) fills
      // columns 0 and 1.
      for (int gy = 0; gy < kGlyphH; ++gy)
        for (int gx = 0; gx < kGlyphW; ++gx)
          if (glyph[gy] & (4 >> gx))
            Quad(g, x + gx * u, y + gy * u, x + (gx + 1) * u, y + (gy + 1) * u, text);
      x += (kGlyphW + 1) * u;
    }
  }
  auto bar = [&](int row, float fraction, float notch, Vec4 color) {
    // A value past full scale stops at the bar's end, and one near zero still shows a sliver one
    // pixel wide.
    float y = u + row * lineH + u, w = std::clamp(fraction, 0.0f, 1.0f) * barW;
    Quad(g, barX, y, barX + std::max(1.0f, w), y + 3 * u, color);
    Quad(g, barX + notch * barW, y - u, barX + notch * barW + std::max(1.0f, u / 2), y + 4 * u,
         text);
  };
  // A 20 ms frame gives about 0.6, past the notch, so the bar turns orange and fills 81 of 135
  // pixels.
  float ft = static_cast<float>(frameMs / 33.3);
  bar(0, ft, 0.5f, ft <= 0.5f ? Vec4(0.3f, 0.9f, 0.3f, 1) : Vec4(0.95f, 0.4f, 0.2f, 1));
  // 24 draws give 0.4 and stay blue; 31 pass the notch.
  float dc = stats.drawCalls / 60.0f;
  bar(1, dc, 0.5f, dc <= 0.5f ? Vec4(0.3f, 0.6f, 1.0f, 1) : Vec4(0.95f, 0.4f, 0.2f, 1));
  g.MarkAllDirty();
  return g;
}

struct StatsOverlay::Gl {
  GlProgram program;
  GlGeometryCache cache;
};

StatsOverlay::StatsOverlay(const std::string& shaderDir, bool gles) : gl_(std::make_unique<Gl>()) {
  gl_->program.Load(shaderDir, "mesh.vert", "unlit.frag", gles);
}

StatsOverlay::~StatsOverlay() {
  gl_->program.Release();
}

void StatsOverlay::Draw(Renderer& renderer, double frameMs, int width, int height) {
  // Counted before it is built, so the figure shown includes this draw.
  renderer.CountOverlayDraws(1, 0);
  FrameStats shown = renderer.Stats();
  OwnedGeometry panel = BuildStatsPanel(shown, frameMs, width, height);
  // The new panel continues the old one's version and moves into the same object, so the cache
  // meets one geometry with a rising version.
  panel.version = panel_->version + 1;
  *panel_ = std::move(panel);
  std::size_t uploaded = 0;
  GpuGeometry& gpu = gl_->cache.Upload(ViewOf(panel_), ++frame_, uploaded);
  GlProgram& p = gl_->program;
  // Passing the height as bottom and 0 as top flips y, which puts pixel (0, 0) at the top left as
  // the panel expects.
  Mat4 toClip = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
  glViewport(0, 0, width, height);
  DrawUnlitOverlay(p, gpu.vao, static_cast<GLsizei>(gpu.indexCount), toClip, GL_TRIANGLES);
  // Known only after the upload, so the triangle figure on the panel leaves out the panel's own.
  renderer.CountOverlayDraws(0, static_cast<int>(gpu.indexCount / 3));
}

}  // namespace plat
