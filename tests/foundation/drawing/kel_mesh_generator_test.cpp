/*
 * Checks the mesh built from a line of 2D points: each straight run becomes one thin box beside
 * the line, and points that repeat or continue a run add nothing. The static BuildMesh returns the
 * mesh directly, while Generate on a component hands it to the subscribers of OnMeshGenerated
 * together with its rightmost x. Unusable input throws before any event is raised. The last test
 * covers the helpers that search a mesh for its extreme vertices.
 */
#include "foundation/drawing/kel_mesh_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/drawing/kel_mesh_ext.h"
#include "param_names.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"

namespace {
using namespace plat;
using tulvane::drawing::KelArgumentError;
using tulvane::drawing::KelMeshExt;
using tulvane::drawing::KelMeshGenerator;
using tulvane::drawing::KelMeshGeneratorMeshData;

// A line of points and the number of straight runs, and so boxes, expected from it.
struct LineCase {
  const char* name;
  std::vector<Vec2> points;
  int pieces;
};
// GoogleTest finds this by overload and prints the case's name in place of its raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class PolylinePieces : public ::testing::TestWithParam<LineCase> {};

// A box has 8 corners and 6 faces of 2 triangles, which makes 36 indices; RightAngle with its 2
// runs gives 16 vertices and 72 indices.
TEST_P(PolylinePieces, OneBoxOfEightVerticesPerStraightRun) {
  const LineCase& c = GetParam();
  World w;
  auto mesh = KelMeshGenerator::BuildMesh(c.points);
  EXPECT_EQ(mesh->VertexCount(), 8u * c.pieces);
  EXPECT_EQ(mesh->IndexCount(), 36u * c.pieces);
  // Fatal, because the loop below indexes the normals by vertex number.
  ASSERT_EQ(mesh->Normals().size(), mesh->VertexCount());
  ASSERT_EQ(mesh->UVs().size(), mesh->VertexCount());
  for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
    ASSERT_TRUE(IsFinite(mesh->Vertices()[i])) << i;
    EXPECT_NEAR(glm::length(mesh->Normals()[i]), 1, 1e-4) << "every vertex is lit, " << i;
  }
}

// The cases vary what may split a run. Repeated points and points in line do not, a right angle
// does, and in GentleCurveUnderTheStep the slope changes only from 0 to 0.05, which is too little
// to start a second box.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolylinePieces,
    ::testing::Values(LineCase{"TwoPoints", {{0, 0}, {1, 0}}, 1},
                      LineCase{"ThreeCollinear", {{0, 0}, {1, 1}, {2, 2}}, 1},
                      LineCase{"RightAngle", {{0, 0}, {1, 0}, {1, 1}}, 2},
                      LineCase{"Vertical", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, 1},
                      LineCase{
                          "HorizontalThenVertical", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, 2},
                      LineCase{"RepeatedPoints", {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 0}}, 1},
                      LineCase{"RepeatedPointOnAVertical", {{3, 0}, {3, 1}, {3, 1}, {3, 2}}, 1},
                      LineCase{"GentleCurveUnderTheStep", {{0, 0}, {1, 0}, {2, 0.05f}}, 1}),
    test_names::ByName{});

TEST(Polyline, PieceBoxSitsOnTheLeftOfTheLineWithItsBackAtThreeQuarters) {
  World w;
  auto mesh = KelMeshGenerator::BuildMesh({{0, 0}, {2, 0}});
  const auto& v = mesh->Vertices();
  ASSERT_EQ(v.size(), 8u);
  // The order of the front corners: start, start moved 0.1 to the left, end moved likewise, end.
  // Going towards +x, the left is +y.
  const Vec2 corners[] = {{0, 0}, {0, 0.1f}, {2, 0.1f}, {2, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].x, corners[i].x, 1e-6);
    EXPECT_NEAR(v[i].y, corners[i].y, 1e-6);
    // The front depth varies from call to call, so only its range can be checked; the back depth
    // is fixed.
    EXPECT_GE(v[i].z, 0.95f);
    EXPECT_LE(v[i].z, 1.0f);
    EXPECT_EQ(v[i + 4], Vec3(v[i].x, v[i].y, 0.75f));
  }
  // u runs along the line, v across it.
  EXPECT_EQ(mesh->UVs()[0], Vec2(0, 0));
  // Vertex 2 is the far end on the offset edge: u is the length 2, v is 1.
  EXPECT_EQ(mesh->UVs()[2], Vec2(2, 1));
  // The back face (z = 0.75) faces back, towards -z.
  EXPECT_LT(mesh->Normals()[4].z, 0);
}

TEST(Polyline, AVerticalSegmentGetsItsOffsetToTheLeft) {
  World w;
  auto mesh = KelMeshGenerator::BuildMesh({{0, 0}, {0, 1}, {0, 2}});
  // Going up, the left is -x.
  EXPECT_NEAR(KelMeshExt::GetLeftVertex(*mesh).x, -0.1f, 1e-6);
  EXPECT_NEAR(KelMeshExt::GetTopVertex(*mesh).y, 2, 1e-6);
  // With no change in x the slope is infinite, so code that uses it has to treat vertical segments
  // apart.
  EXPECT_TRUE(std::isinf(KelMeshGenerator::GetSlope({0, 0}, {0, 1})));
}

TEST(Polyline, FrontDepthsDifferBetweenCalls) {
  World w;
  auto a = KelMeshGenerator::BuildMesh({{0, 0}, {1, 0}});
  auto b = KelMeshGenerator::BuildMesh({{0, 0}, {1, 0}});
  bool differ = false;
  // One differing depth among the four front corners is enough.
  for (int i = 0; i < 4; ++i) differ |= a->Vertices()[i].z != b->Vertices()[i].z;
  EXPECT_TRUE(differ);
}

TEST(Polyline, GenerateHandsTheMeshAndRightmostXToSubscribers) {
  World w;
  auto* g = w.CreateObject("Gen")->AddComponent<KelMeshGenerator>();
  g->Generate({{0, 0}, {1, 0}});  // no subscriber: dropped, no error
  std::vector<float> rightmost;
  g->OnMeshGenerated.Add([&](const KelMeshGeneratorMeshData& d) {
    // A fatal assertion returns from the lambda, so a missing mesh also leaves the list empty and
    // fails the check below.
    ASSERT_TRUE(d.Mesh);
    rightmost.push_back(d.RightMostPoint);
  });
  g->Generate({{0, 0}, {4, 1}, {3, 2}});
  // 4 is the x of the middle point; the last point, at 3, is not the rightmost. The single entry
  // also shows that the earlier call was not kept for later subscribers.
  EXPECT_EQ(rightmost, std::vector<float>{4});
}

TEST(Polyline, TooFewOrAllInOneSpotIsAnArgumentErrorWithNoEvent) {
  World w;
  auto* g = w.CreateObject("Gen")->AddComponent<KelMeshGenerator>();
  int events = 0;
  g->OnMeshGenerated.Add([&](const KelMeshGeneratorMeshData&) { ++events; });
  EXPECT_THROW(g->Generate({}), KelArgumentError);
  EXPECT_THROW(g->Generate({{1, 1}}), KelArgumentError);
  // Two points, but only one distinct place, so there is no direction to build a box along.
  EXPECT_THROW(g->Generate({{1, 1}, {1, 1}}), KelArgumentError);
  EXPECT_THROW(g->Generate({{1, 1}, {NAN, 1}}), KelArgumentError);
  EXPECT_EQ(events, 0);
}

TEST(MeshExt, ExtremesAreTheRealOnesAndTheFirstAmongEquals) {
  auto mesh = Mesh::Create();
  // Each extreme is shared by two vertices: y = 2 by the first and third, y = -1 by the second and
  // fifth, x = 5 by the third and fifth, x = -4 by the second and fourth. The earlier one must
  // win.
  mesh->SetVertices(std::vector<Vec3>{{1, 2, 3}, {-4, -1, 0}, {5, 2, 1}, {-4, 0, 2}, {5, -1, 7}});
  EXPECT_EQ(KelMeshExt::GetTopVertex(*mesh), Vec3(1, 2, 3));
  EXPECT_EQ(KelMeshExt::GetBottomVertex(*mesh), Vec3(-4, -1, 0))
      << "the lowest vertex, not the top one mirrored";
  EXPECT_EQ(KelMeshExt::GetRightVertex(*mesh), Vec3(5, 2, 1));
  EXPECT_EQ(KelMeshExt::GetLeftVertex(*mesh), Vec3(-4, -1, 0));
  auto empty = Mesh::Create();
  // Without vertices the searched axis holds the infinity that any real vertex would beat, and the
  // other axes are 0.
  EXPECT_EQ(KelMeshExt::GetTopVertex(*empty), Vec3(0, -kInfinity, 0));
  EXPECT_EQ(KelMeshExt::GetBottomVertex(*empty), Vec3(0, kInfinity, 0));
  EXPECT_EQ(KelMeshExt::GetRightVertex(*empty), Vec3(-kInfinity, 0, 0));
  EXPECT_EQ(KelMeshExt::GetLeftVertex(*empty), Vec3(kInfinity, 0, 0));
}

}  // namespace
