#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/error.h"
#include "platform/core/world.h"

namespace {
using namespace plat;

// A band of rings of four vertices joined by eight triangles, like a rolled
// strip: ring k sits at angle k * 15 degrees on a radius that grows.
struct Band {
  static Vec3 Point(int ring, int slot) {
    float a = ring * 15.0f * kDeg2Rad;
    float r = 0.2f + 0.01f * ring - (slot >= 2 ? 0.02f : 0.0f);
    float x = (slot % 2) ? 0.5f : 0.0f;
    return {x, -r * std::cos(a), r * std::sin(a)};
  }
  static std::vector<Vec3> Ring(int k) {
    return {Point(k, 0), Point(k, 1), Point(k, 2), Point(k, 3)};
  }
  static std::vector<Vec2> RingUV(int k) {
    return {{0, k * 0.1f}, {1, k * 0.1f}, {0, k * 0.1f}, {1, k * 0.1f}};
  }
  static std::vector<std::uint32_t> Joint(std::uint32_t n) {
    return {n,     n - 3, n + 1, n,     n - 4, n - 3, n + 2, n + 3, n - 1, n + 2, n - 1, n - 2,
            n - 2, n,     n + 2, n - 2, n - 4, n,     n + 1, n - 1, n + 3, n + 1, n - 3, n - 1};
  }
  // The whole band of `rings` rings, built the plain way.
  static void Build(Mesh& m, int rings) {
    std::vector<Vec3> v;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> t = {0, 3, 1, 0, 2, 3};
    for (int k = 0; k < rings; ++k) {
      auto r = Ring(k);
      auto u = RingUV(k);
      v.insert(v.end(), r.begin(), r.end());
      uv.insert(uv.end(), u.begin(), u.end());
      if (k > 0) {
        auto j = Joint(4 * k);
        t.insert(t.end(), j.begin(), j.end());
      }
    }
    m.Clear();
    m.SetVertices(v);
    m.SetTriangles(t);
    m.SetUVs(uv);
    m.RecalculateNormals();
  }
  static void Append(Mesh& m, int k) {
    auto r = Ring(k);
    auto u = RingUV(k);
    auto j = Joint(4 * k);
    m.AppendVertices(r, u, j);
  }
};

void ExpectSame(const Mesh& a, const Mesh& b) {
  ASSERT_EQ(a.VertexCount(), b.VertexCount());
  EXPECT_EQ(a.Vertices(), b.Vertices());
  EXPECT_EQ(a.Triangles(), b.Triangles());
  EXPECT_EQ(a.UVs(), b.UVs());
  EXPECT_EQ(a.Normals(), b.Normals());  // bit for bit
  EXPECT_EQ(a.GetBounds(), b.GetBounds());
}

TEST(Mesh, BoundsOfSmallFixture) {
  Mesh m;
  m.SetVertices({{1, 2, 3}, {-1, 0, 5}, {3, -2, 4}});
  const Bounds& b = m.GetBounds();
  EXPECT_EQ(b.Min(), Vec3(-1, -2, 3));
  EXPECT_EQ(b.Max(), Vec3(3, 2, 5));
  EXPECT_EQ(b.center, Vec3(1, 0, 4));
  EXPECT_EQ(b.extents, Vec3(2, 2, 1));
  EXPECT_EQ(b.Size(), Vec3(4, 4, 2));
  m.Clear();
  EXPECT_EQ(m.GetBounds(), Bounds{});
}

TEST(Mesh, NormalsAreAreaWeightedAndFollowWinding) {
  Mesh m;
  // A vertex shared by a large triangle facing -Z and a small one facing +Y:
  // its normal leans towards the larger.
  m.SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {0, 0, 0.5f}});
  m.SetTriangles({0, 1, 2, 0, 3, 2});
  m.RecalculateNormals();
  const auto& n = m.Normals();
  ASSERT_EQ(n.size(), 4u);
  EXPECT_NEAR(n[1].z, -1, 1e-6);  // only the big face: clockwise seen from -Z
  EXPECT_NEAR(n[3].y, 1, 1e-6);   // only the small face
  // Shared vertex: cross products of areas 2 (-Z) and 0.5 (+Y).
  Vec3 expect = glm::normalize(Vec3(0, 1, -4));
  EXPECT_NEAR(n[0].y, expect.y, 1e-6);
  EXPECT_NEAR(n[0].z, expect.z, 1e-6);
  // An unused vertex gets a zero normal rather than a NaN.
  m.SetTriangles({0, 1, 2});
  m.RecalculateNormals();
  EXPECT_EQ(m.Normals()[3], Vec3(0));
}

TEST(Mesh, RefusesBadData) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_THROW(m.SetTriangles({0, 1, 3}), Error);
  EXPECT_THROW(m.SetTriangles({0, 1}), Error);
  EXPECT_THROW(m.SetUVs({{0, 0}}), Error);
  m.SetTriangles({0, 1, 2});
  EXPECT_THROW(m.SetVertices({{0, 0, 0}}), Error);  // triangles would dangle
  EXPECT_EQ(m.VertexCount(), 3u);
  EXPECT_THROW(m.RemoveLast(1, 0), Error);  // vertex 2 is still used
  EXPECT_EQ(m.VertexCount(), 3u);
}

TEST(Mesh, RangeEditsMatchAWholeRebuild) {
  Mesh edited, whole;
  Band::Build(edited, 1);
  for (int k = 1; k < 12; ++k) Band::Append(edited, k);
  Band::Build(whole, 12);
  ExpectSame(edited, whole);

  // Rewrite the last ring elsewhere (outside the old box so bounds grow).
  std::vector<Vec3> moved = {{0, 3, 3}, {0.5f, 3, 3}, {0, 2.9f, 3}, {0.5f, 2.9f, 3}};
  edited.SetVertexRange(44, moved);
  std::vector<Vec3> v = whole.Vertices();
  std::copy(moved.begin(), moved.end(), v.begin() + 44);
  Mesh rebuilt;
  rebuilt.SetVertices(v);
  rebuilt.SetTriangles(whole.Triangles());
  rebuilt.SetUVs(whole.UVs());
  rebuilt.RecalculateNormals();
  ExpectSame(edited, rebuilt);

  // Dropping that far ring must shrink the bounds back.
  edited.RemoveLast(4, 24);
  edited.RemoveLast(4, 24);
  Band::Build(whole, 10);
  ExpectSame(edited, whole);
  // And growing again after a drop.
  Band::Append(edited, 10);
  Band::Build(whole, 11);
  ExpectSame(edited, whole);
}

TEST(Mesh, TouchedVerticesPerRingDoNotGrowWithTheRingCount) {
  Mesh m;
  Band::Build(m, 1);
  std::vector<std::uint32_t> touched;
  for (int k = 1; k <= 400; ++k) {
    Band::Append(m, k);
    touched.push_back(m.LastEditTouchedVertices());
    m.SetVertexRange(4 * k, Band::Ring(k));  // re-place the last ring
    touched.push_back(m.LastEditTouchedVertices());
  }
  // The first edits may touch fewer (nothing behind ring 1); after that each
  // costs the same at ring 400 as at ring 3.
  for (std::size_t i = 4; i < touched.size(); ++i) EXPECT_EQ(touched[i], touched[i % 2 + 4]) << i;
  EXPECT_LE(touched.back(), 12u);
  m.RemoveLast(4, 24);
  EXPECT_LE(m.LastEditTouchedVertices(), 4u);
}

TEST(Mesh, DirtyRangesAndVersionForTheBackend) {
  Mesh m;
  Band::Build(m, 5);
  m.ClearDirty();
  std::uint64_t v0 = m.Version();
  Band::Append(m, 5);
  EXPECT_GT(m.Version(), v0);
  // The new ring and the normals of the ring before it.
  EXPECT_EQ(m.DirtyVertices().begin, 16u);
  EXPECT_EQ(m.DirtyVertices().end, 24u);
  EXPECT_EQ(m.DirtyIndices().begin, 6u + 24u * 4u);
  EXPECT_EQ(m.DirtyIndices().end, m.IndexCount());
  m.ClearDirty();
  m.RemoveLast(4, 24);
  EXPECT_EQ(m.DirtyVertices().begin, 16u);
  EXPECT_EQ(m.DirtyVertices().end, 20u);
  EXPECT_TRUE(m.DirtyIndices().Empty());
}

// Generated arrays in one call leave the mesh as Clear and the four setters
// do, from a mesh in any state (here one with range edits and dirty ranges);
// wrong counts are refused before anything changes.
TEST(Mesh, GeneratedArraysMatchTheSetters) {
  const std::vector<Vec3> v = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {2, 3, -1}};
  const std::vector<Vec2> uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const std::vector<std::uint32_t> t = {0, 1, 2, 2, 1, 3};
  std::vector<Vec3> n(4, Vec3(0, 0, 1));
  Mesh generated, set;
  for (Mesh* m : {&generated, &set}) {
    Band::Build(*m, 3);
    Band::Append(*m, 3);
  }
  generated.SetGeneratedArrays(v, uv, t, n);
  set.Clear();
  set.SetVertices(v);
  set.SetUVs(uv);
  set.SetTriangles(t);
  set.SetNormals(n);
  EXPECT_EQ(generated.Vertices(), set.Vertices());
  EXPECT_EQ(generated.Triangles(), set.Triangles());
  EXPECT_EQ(generated.UVs(), set.UVs());
  EXPECT_EQ(generated.Normals(), set.Normals());
  EXPECT_EQ(generated.GetBounds(), set.GetBounds());
  EXPECT_EQ(generated.DirtyVertices().begin, set.DirtyVertices().begin);
  EXPECT_EQ(generated.DirtyVertices().end, set.DirtyVertices().end);
  EXPECT_EQ(generated.DirtyIndices().begin, set.DirtyIndices().begin);
  EXPECT_EQ(generated.DirtyIndices().end, set.DirtyIndices().end);
  EXPECT_EQ(generated.LastEditTouchedVertices(), 0u);
  // Range edits after it work as after the setters.
  generated.SetVertexRange(3, std::vector<Vec3>{{5, 5, 5}});
  set.SetVertexRange(3, std::vector<Vec3>{{5, 5, 5}});
  EXPECT_EQ(generated.Normals(), set.Normals());
  EXPECT_EQ(generated.GetBounds(), set.GetBounds());

  // Empty UVs and normals are allowed, as the setters allow them.
  generated.SetGeneratedArrays(v, {}, t, {});
  EXPECT_TRUE(generated.UVs().empty());
  EXPECT_TRUE(generated.Normals().empty());

  const std::uint64_t version = generated.Version();
  EXPECT_THROW(generated.SetGeneratedArrays(v, uv, {0, 1}, n), Error);
  EXPECT_THROW(generated.SetGeneratedArrays(v, {{0, 0}}, t, n), Error);
  EXPECT_THROW(generated.SetGeneratedArrays(v, uv, t, {Vec3(0)}), Error);
  EXPECT_EQ(generated.Version(), version) << "refused, unchanged";
  EXPECT_EQ(generated.Triangles(), t);
  EXPECT_TRUE(generated.UVs().empty());
}

}  // namespace
