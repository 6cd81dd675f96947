// The statistics panel as plain data: its figures, glyphs and bars.

#include "platform/gfx/stats_overlay.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

FrameStats Figures(int draws, int triangles) {
  FrameStats s;
  s.drawCalls = draws;
  s.triangles = triangles;
  return s;
}

TEST(StatsOverlay, LinesShowTheFiguresAsNumbers) {
  struct Case {
    int row;
    int draws, triangles;
    double ms;
    const char* text;
  };
  for (const Case& c : {Case{0, 12, 100, 7.44, "7.4 MS"}, Case{0, 12, 100, 16.66, "16.7 MS"},
                        Case{1, 27, 100, 1, "27 DRAWS"}, Case{2, 27, 35437, 1, "35437 TRIS"}})
    EXPECT_EQ(StatsLine(c.row, Figures(c.draws, c.triangles), c.ms), c.text);
}

// Quads of exactly `color`, as (x0, y0, x1, y1).
std::vector<Vec4> QuadsOf(const OwnedGeometry& g, Vec4 color) {
  std::vector<Vec4> out;
  for (std::size_t q = 0; q + 3 < g.positions.size(); q += 4)
    if (g.colors[q] == color)
      out.push_back(
          {g.positions[q].x, g.positions[q].y, g.positions[q + 2].x, g.positions[q + 2].y});
  return out;
}

TEST(StatsOverlay, DigitsAreDrawnFromTheirGlyphs) {
  const Vec4 white(1);
  // "8" lights 13 cells of its 3 x 5 glyph, "1" lights 8.
  auto eight = BuildStatsPanel(Figures(8, 0), 1, 540, 960);
  auto one = BuildStatsPanel(Figures(1, 0), 1, 540, 960);
  std::size_t bars = 2;  // each bar has a white notch
  EXPECT_EQ(QuadsOf(eight, white).size() - QuadsOf(one, white).size(), 5u);
  EXPECT_GT(QuadsOf(one, white).size(), bars);
  // Everything lies on the dark background, the first quad.
  Vec4 back = QuadsOf(eight, {0.1f, 0.1f, 0.1f, 1}).at(0);
  EXPECT_EQ(back.x, 0);
  EXPECT_EQ(back.y, 0);
  for (Vec3 p : eight.positions) {
    EXPECT_LE(p.x, back.z);
    EXPECT_LE(p.y, back.w);
  }
  EXPECT_EQ(eight.indices.size() * 4, eight.positions.size() * 6);
  // Cells scale with the framebuffer.
  EXPECT_EQ(StatsUnit(960), 3);
  EXPECT_EQ(StatsUnit(320), 2);
}

TEST(StatsOverlay, DrawCallBarReachesTheNotchAtTheGoal) {
  const Vec4 under(0.3f, 0.6f, 1.0f, 1), over(0.95f, 0.4f, 0.2f, 1);
  auto atGoal = BuildStatsPanel(Figures(30, 0), 1, 540, 960);
  auto bar = QuadsOf(atGoal, under);
  ASSERT_EQ(bar.size(), 1u);
  // The notch of the second row starts where a bar of 30 draws ends.
  bool notchAtEnd = false;
  for (Vec4 q : QuadsOf(atGoal, Vec4(1)))
    notchAtEnd |= q.x == bar[0].z && q.y < bar[0].y && q.w > bar[0].w;
  EXPECT_TRUE(notchAtEnd);
  // Past the goal the bar turns orange and stops at its full width.
  auto far = BuildStatsPanel(Figures(500, 0), 1, 540, 960);
  auto full = BuildStatsPanel(Figures(60, 0), 1, 540, 960);
  EXPECT_TRUE(QuadsOf(far, under).empty());
  ASSERT_EQ(QuadsOf(far, over).size(), 1u);
  EXPECT_EQ(QuadsOf(far, over)[0], QuadsOf(full, over).at(0));
}

}  // namespace
}  // namespace plat
