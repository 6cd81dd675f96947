/*
 * Checks the spiral mesh of a curl: how an angle becomes rings of four vertices, how triangles
 * join the rings, and which ring ranges are reported to the host. The tests wind or unwind a
 * CurlGeometry to an angle, then compare its arrays with expected values and with the uploads a
 * recording host has kept. That host also holds a mirror mesh edited by the reported ranges, so a
 * wrong range shows up as a mirror that differs from the arrays. The closing parameterised test
 * repeats this after every frame of a long winding and unwinding.
 */
#include "game/curl/curl_geometry.h"

#include <gtest/gtest.h>

#include "game/curl/curl_test_support.h"
#include "param_names.h"
#include "platform/core/error.h"
#include "platform/core/world.h"
#include "shuffle_env.h"

namespace curl_test {
namespace {

class CurlGeometryTest : public ::testing::Test {
 protected:
  plat::World world;
  plat::World& shuffled = game_test::ShuffleFromEnvironment(world);
  std::shared_ptr<BandSettings> settings = std::make_shared<BandSettings>();
  RecordingHost host;
  // Members are built in the order they are declared, and g takes both settings and the address of
  // host, so it must stay below them. It is also destroyed first, while its host still exists.
  CurlGeometry g{settings, &host};

  // The count is asserted first because a mismatch leaves this helper before RingAngle is asked
  // for a ring that may not exist.
  void ExpectRingAngles(const std::vector<float>& angles) {
    ASSERT_EQ(g.RingCount(), static_cast<int>(angles.size()));
    for (std::size_t i = 0; i < angles.size(); ++i) {
      EXPECT_NEAR(RingAngle(g, static_cast<int>(i)), angles[i], 1e-3f) << "ring " << i;
    }
  }
  // Ranges are half open: {1, 2} is ring 1 alone and {2, 2} is empty. In the changes expected
  // below they meet end to end, rewritten rings first, then appended, then dropped.
  void ExpectChange(const Upload& u, RingRange rewritten, RingRange appended, RingRange dropped) {
    EXPECT_EQ(u.change.Rewritten(), rewritten) << "rewritten";
    EXPECT_EQ(u.change.Appended(), appended) << "appended";
    EXPECT_EQ(u.change.Dropped(), dropped) << "dropped";
  }
};

struct VertexCountCase {
  float theta;
  int vertices;
};

// One ring of 4 stands at angle 0, and each 15-degree slot begun adds another: 15 gives 8
// vertices, 15.001 gives 12, and 360 gives (24 + 1) * 4 = 100. Landing exactly on a slot adds
// nothing.
TEST_F(CurlGeometryTest, VertexCountFromThetaAtSlotBoundaries) {
  const VertexCountCase cases[] = {{0, 4},        {0.001f, 8}, {6, 8},       {15, 8},
                                   {15.001f, 12}, {30, 12},    {30.01f, 16}, {360, 100}};
  for (const auto& c : cases) EXPECT_EQ(g.GetVertexCountFromTheta(c.theta), c.vertices) << c.theta;
}

// The inverse rounds down to whole rings, so 8 and 11 vertices both mean two rings and 15 degrees;
// 364 vertices are 91 rings, and 90 * 15 = 1350.
TEST_F(CurlGeometryTest, ThetaFromVertexCountUsesWholeRings) {
  const VertexCountCase cases[] = {{0, 4}, {0, 7}, {15, 8}, {15, 11}, {30, 12}, {1350, 364}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(g.GetThetaFromVertexCount(c.vertices), c.theta) << c.vertices;
  }
}

TEST_F(CurlGeometryTest, RadiusGrowsOneFifthPerTurn) {
  EXPECT_FLOAT_EQ(g.GetRadius(0), 0.2f);
  EXPECT_NEAR(g.GetRadius(360), 0.4f, 1e-6f);
  EXPECT_NEAR(g.GetRadius(720), 0.6f, 1e-6f);
}

TEST_F(CurlGeometryTest, RingAtAFullTurnHasRadiusPointFourAndVPointOneSix) {
  g.SetTheta(360);
  g.CreateMesh();
  // U runs across the width: points 0 and 2 lie on one edge of the band, 1 and 3 on the other.
  const float uExpected[] = {0, 1, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(g.Uv()[i].y, 0.16f, 1e-6f) << i;
    EXPECT_EQ(g.Uv()[i].x, uExpected[i]) << i;
  }
  // A full turn puts the ring straight below the axis again, 0.4 down.
  EXPECT_NEAR(g.Vertices()[0].y, -0.4f, 1e-5f);
  EXPECT_NEAR(g.Vertices()[0].z, 0, 1e-5f);
  // Point 2 is on the inner side, 0.04 closer to the axis: 0.4 - 0.04 = 0.36.
  EXPECT_NEAR(g.Vertices()[2].y, -0.36f, 1e-5f);
}

TEST_F(CurlGeometryTest, ASlotsOuterAndInnerPointsFollowTheAngle) {
  const float angles[] = {0, 37, 90, 180, 275};
  for (float a : angles) {
    // Clears the ring of the previous angle, so that vertices 0 to 3 belong to the new one.
    g.ResetSpiral();
    g.SetTheta(a);
    g.CreateMesh();
    const float r = g.GetRadius(a);
    const float rad = a * plat::kDeg2Rad;
    // Points 0 and 1 are the outer pair, 2 and 3 the inner pair, each at x = 0 and then 0.8. Angle
    // 0 points down and 90 towards +z: at 90 the radius is 0.25, so the outer points have z = 0.25
    // and the inner ones 0.21.
    const glm::vec3 expected[] = {
        {0, -r * std::cos(rad), r * std::sin(rad)},
        {0.8f, -r * std::cos(rad), r * std::sin(rad)},
        {0, -(r - 0.04f) * std::cos(rad), (r - 0.04f) * std::sin(rad)},
        {0.8f, -(r - 0.04f) * std::cos(rad), (r - 0.04f) * std::sin(rad)}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(g.Vertices()[i].x, expected[i].x, 1e-5f) << a << " slot " << i;
      EXPECT_NEAR(g.Vertices()[i].y, expected[i].y, 1e-5f) << a << " slot " << i;
      EXPECT_NEAR(g.Vertices()[i].z, expected[i].z, 1e-5f) << a << " slot " << i;
    }
  }
}

TEST_F(CurlGeometryTest, CreateMeshLaysOneCappedRing) {
  g.SetTheta(6);
  g.CreateMesh();
  EXPECT_EQ(g.VerticesCount(), 4);
  EXPECT_EQ(g.TrianglesCount(), 6);
  EXPECT_EQ(g.Triangles(), (std::vector<std::uint32_t>{0, 3, 1, 0, 2, 3}));
  EXPECT_FLOAT_EQ(g.MeshTheta(), 6);
}

TEST_F(CurlGeometryTest, AppendedRingJoinsThePreviousWithEightTriangles) {
  g.SetTheta(6);
  g.CreateMesh();
  g.IncreaseSpiral();
  EXPECT_EQ(g.VerticesCount(), 8);
  EXPECT_EQ(g.TrianglesCount(), 30);
  const std::vector<std::uint32_t> joins(g.Triangles().begin() + 6, g.Triangles().end());
  // Two triangles for each of the four sides between rings 0-3 and 4-7: first the outer side, then
  // the inner, then the edge at x = 0, then the one at x = 0.8. The index order sets the winding,
  // so it is compared exactly.
  EXPECT_EQ(joins, (std::vector<std::uint32_t>{4, 1, 5, 4, 0, 1, 6, 7, 3, 6, 3, 2,
                                               2, 4, 6, 2, 0, 4, 5, 3, 7, 5, 1, 3}));
  g.IncreaseSpiral();
  EXPECT_EQ(g.VerticesCount(), 12);
  EXPECT_EQ(g.TrianglesCount(), 54);
  // The next join repeats the pattern with each index raised by 4: 4, 1 becomes 8, 5.
  EXPECT_EQ(g.Triangles()[30], 8u);
  EXPECT_EQ(g.Triangles()[31], 5u);
}

// Winding at 360 degrees per second, 60 frames per second, 15-degree rings.
TEST_F(CurlGeometryTest, WorkedExampleWindsThreeFramesAndUnwindsTo14) {
  WindTo(g, 6);
  EXPECT_EQ(g.VerticesCount(), 4);
  ExpectRingAngles({6});
  ASSERT_EQ(host.uploads.size(), 1u);
  ExpectChange(host.uploads[0], {0, 0}, {0, 1}, {1, 1});
  EXPECT_EQ(host.adjusts, 0) << "creating the mesh does not place the object";

  // 12 degrees calls for 8 vertices, so a second ring is laid at 12. Ring 0 stays at 6, where it
  // was created, and is not moved to its slot at 0.
  WindTo(g, 12);
  EXPECT_EQ(g.VerticesCount(), 8);
  ExpectRingAngles({6, 12});
  EXPECT_FLOAT_EQ(g.MeshTheta(), 12);
  ASSERT_EQ(host.uploads.size(), 2u);
  ExpectChange(host.uploads[1], {1, 1}, {1, 2}, {2, 2});
  EXPECT_EQ(host.adjusts, 1);

  // 18 lies past the slot at 15, so this takes two passes: ring 1 is first carried from 12 to 15,
  // then ring 2 is added at 18.
  WindTo(g, 18);
  EXPECT_EQ(g.VerticesCount(), 12);
  ExpectRingAngles({6, 15, 18});
  EXPECT_FLOAT_EQ(g.MeshTheta(), 18);
  ASSERT_EQ(host.uploads.size(), 4u) << "one upload per pass";
  ExpectChange(host.uploads[2], {1, 2}, {2, 2}, {2, 2});  // ring 1 carried to 15
  ExpectChange(host.uploads[3], {2, 2}, {2, 3}, {3, 3});  // ring 2 appended at 18
  EXPECT_EQ(host.adjusts, 3);

  // 14 needs two rings: ring 2 goes and ring 1 moves back from 15 to 14, both in one upload.
  UnwindTo(g, 14);
  EXPECT_EQ(g.VerticesCount(), 8);
  EXPECT_EQ(g.TrianglesCount(), 30);
  ExpectRingAngles({6, 14});
  EXPECT_FLOAT_EQ(g.MeshTheta(), 14);
  ASSERT_EQ(host.uploads.size(), 5u);
  ExpectChange(host.uploads[4], {1, 2}, {2, 2}, {2, 3});
  EXPECT_EQ(host.adjusts, 4);
}

TEST_F(CurlGeometryTest, NextMeshThetaIsTheLastSlotUntilReachedThenTheNext) {
  WindTo(g, 6);
  EXPECT_FLOAT_EQ(g.GetNextMeshTheta(), 15);  // one ring: slot 0 passed
  WindTo(g, 12);
  EXPECT_FLOAT_EQ(g.GetNextMeshTheta(), 15);  // ring 1 short of its slot
  WindTo(g, 15);
  EXPECT_FLOAT_EQ(g.GetNextMeshTheta(), 30);  // ring 1 at its slot
  EXPECT_EQ(g.VerticesCount(), 8) << "reaching a slot exactly appends nothing";
}

// An angle of 3 still calls for 8 vertices, so ring 1 stays and is placed at 3, behind ring 0 at
// 6.
TEST_F(CurlGeometryTest, UnwindingBelowRingZeroKeepsTwoRings) {
  WindTo(g, 6);
  WindTo(g, 12);
  UnwindTo(g, 3);
  ExpectRingAngles({6, 3});
  EXPECT_FLOAT_EQ(g.MeshTheta(), 3);
}

TEST_F(CurlGeometryTest, DroppingSeveralRingsInOneFrameUploadsOnce) {
  for (float t = 6; t <= 90; t += 6) WindTo(g, t);
  const int rings = g.RingCount();
  ASSERT_EQ(rings, 7);
  const std::size_t mark = host.uploads.size();
  // 20 degrees needs three rings out of seven. Rings 3 to 6 go, ring 2 moves from 30 to 20, and
  // ring 1 already stands at 15, so it is not rewritten.
  UnwindTo(g, 20);
  EXPECT_EQ(g.RingCount(), 3);
  ExpectRingAngles({6, 15, 20});
  ASSERT_EQ(host.UploadsSince(mark), 1);
  ExpectChange(host.uploads.back(), {2, 3}, {3, 3}, {3, 7});
}

TEST_F(CurlGeometryTest, ARingDroppedAndAppendedBetweenUploadsCountsAsRewritten) {
  for (float t = 6; t <= 36; t += 6) WindTo(g, t);
  ASSERT_EQ(g.RingCount(), 4);
  g.DecreaseSpiral();
  g.DecreaseSpiral();
  g.IncreaseSpiral();  // ring 2 again, not yet placed
  // The host still holds four rings from the last upload. Against those, ring 2 has new contents
  // and ring 3 is gone, whatever steps came in between.
  g.UpdateMesh();
  ExpectChange(host.uploads.back(), {2, 3}, {3, 3}, {3, 4});
  EXPECT_EQ(host.mirrorVertices, g.Vertices());
  EXPECT_EQ(host.mirrorUv, g.Uv());
}

TEST_F(CurlGeometryTest, DecreasingAOneRingCurlEmptiesIt) {
  WindTo(g, 6);
  g.DecreaseSpiral();
  EXPECT_TRUE(g.IsEmpty());
  EXPECT_EQ(g.TrianglesCount(), 0);
  EXPECT_TRUE(g.Uv().empty());
  EXPECT_EQ(g.Theta(), 0);
  EXPECT_EQ(g.MeshTheta(), 0);
  EXPECT_EQ(host.resets, 1);
  ExpectChange(host.uploads.back(), {0, 0}, {0, 0}, {0, 1});
  EXPECT_TRUE(host.mirrorVertices.empty());
  EXPECT_TRUE(host.mirrorTriangles.empty());
}

TEST_F(CurlGeometryTest, DecreasingAnEmptyCurlResetsIt) {
  g.DecreaseSpiral();
  EXPECT_TRUE(g.IsEmpty());
  EXPECT_EQ(host.resets, 1);
}

TEST_F(CurlGeometryTest, UploadsBeforeTheMeshExistsChangeNothingAndAreCaughtUpLater) {
  host.hasMesh = false;
  g.SetTheta(6);
  g.CreateMesh();
  EXPECT_EQ(g.VerticesCount(), 4) << "the arrays are built anyway";
  EXPECT_EQ(g.MeshTheta(), 0) << "nothing was uploaded";
  EXPECT_TRUE(host.uploads.empty());
  g.UpdateMesh();
  EXPECT_EQ(g.MeshTheta(), 0);

  host.hasMesh = true;
  g.SetTheta(18);
  // Grows in two passes. The first adds ring 1 and uploads it together with ring 0, which was
  // built while there was no mesh; the second adds ring 2 at 18.
  g.ModifyAndAddVertices();
  ASSERT_FALSE(host.uploads.empty());
  EXPECT_EQ(host.uploads.front().change.Appended(), (RingRange{0, 2}))
      << "the first real upload covers everything built before it";
  EXPECT_EQ(host.mirrorVertices, g.Vertices());
  EXPECT_EQ(host.mirrorTriangles, g.Triangles());
}

TEST_F(CurlGeometryTest, WithoutAHostNothingIsUploaded) {
  CurlGeometry bare(settings);
  bare.SetTheta(6);
  bare.CreateMesh();
  EXPECT_EQ(bare.VerticesCount(), 4);
  EXPECT_EQ(bare.MeshTheta(), 0);
  bare.ResetSpiral();
  EXPECT_TRUE(bare.IsEmpty());
}

TEST_F(CurlGeometryTest, PlacingOnAnEmptyCurlDoesNothing) {
  g.RotateLastRingToTheta(30);
  EXPECT_TRUE(g.IsEmpty());
  EXPECT_TRUE(host.uploads.empty());
  g.SetTheta(30);
  g.ModifyAndRemoveVertices();
  EXPECT_TRUE(g.IsEmpty());
}

TEST_F(CurlGeometryTest, GrowingAnEmptyCurlStartsWithTheCap) {
  g.SetTheta(20);
  // Started this way, ring 0 lies at angle 0, whereas CreateMesh lays it at the current angle.
  g.ModifyAndAddVertices();
  ExpectRingAngles({0, 15, 20});
  EXPECT_EQ(g.TrianglesCount(), 6 + 2 * 24);
  EXPECT_EQ(std::vector<std::uint32_t>(g.Triangles().begin(), g.Triangles().begin() + 6),
            (std::vector<std::uint32_t>{0, 3, 1, 0, 2, 3}));
}

TEST_F(CurlGeometryTest, NoSettingsIsAnError) {
  CurlGeometry bare;
  EXPECT_THROW(bare.GetRadius(0), plat::Error);
}

struct WindingCase {
  const char* name;
  float fps;
  float spacing;
  friend void PrintTo(const WindingCase& c, std::ostream* os) { *os << c.name; }
};

// Wind for 3 s and unwind to empty at the given frame rate; after every
// frame the arrays keep their invariants, and the mirror mesh, edited only
// by the reported ranges, equals a full rebuild from the arrays.
class CurlWindingRun : public CurlGeometryTest,
                       public ::testing::WithParamInterface<WindingCase> {};

TEST_P(CurlWindingRun, KeepsInvariantsAndRangeEditsMatchAFullRebuild) {
  const WindingCase c = GetParam();
  settings->SetSpacing(c.spacing);
  const float step = 360.0f / c.fps;
  // A failed ASSERT leaves just this lambda, so the run goes on with the next frame; the trace
  // tells which frame failed.
  auto check = [&](const char* phase, int frame) {
    SCOPED_TRACE(::testing::Message() << phase << " frame " << frame << " theta " << g.Theta());
    const int rings = g.RingCount();
    ASSERT_EQ(g.VerticesCount(), 4 * rings);
    ASSERT_EQ(g.Uv().size(), g.Vertices().size());
    ASSERT_EQ(g.TrianglesCount(), rings == 0 ? 0 : 6 + 24 * (rings - 1));
    for (std::uint32_t i : g.Triangles())
      ASSERT_LT(i, static_cast<std::uint32_t>(g.VerticesCount()));
    // Ring 0 keeps the angle it was laid at and the last ring follows theta, so the rings between
    // them are the ones that must sit on their slots.
    for (int i = 1; i + 1 < rings; ++i) {
      ASSERT_NEAR(RingAngle(g, i), i * c.spacing, 2e-3f) << "ring " << i;
    }
    if (rings > 0) {
      ASSERT_NEAR(RingAngle(g, rings - 1), g.MeshTheta(), 2e-3f);
      ASSERT_FLOAT_EQ(g.MeshTheta(), g.Theta());
    }
    ASSERT_EQ(host.mirrorVertices, g.Vertices());
    ASSERT_EQ(host.mirrorUv, g.Uv());
    ASSERT_EQ(host.mirrorTriangles, g.Triangles());
  };
  float theta = 0;
  const int frames = static_cast<int>(3 * c.fps);
  for (int f = 1; f <= frames; ++f) {
    theta += step;
    WindTo(g, theta);
    // The first frame is left out because creating the mesh lays a single ring whatever the angle:
    // at 6 degrees that is 4 vertices, not 8.
    if (f > 1) {
      ASSERT_EQ(g.VerticesCount(), g.GetVertexCountFromTheta(theta)) << "frame " << f;
    }
    check("winding", f);
  }
  // Three seconds at one turn per second make 1080 degrees, or 72 slots of 15. The tolerance
  // leaves room for the ring at the start and for rounding.
  EXPECT_NEAR(g.RingCount(), 1080 / c.spacing, 2);
  for (int f = 1; g.Theta() > 0; ++f) {
    ASSERT_LT(f, 10 * frames) << "unwinding never ended";
    // Steps of 0.9 of the winding step, 5.4 degrees in place of 6 at 60 fps, make the way back
    // stop at other angles than the way out.
    theta = std::max(0.0f, theta - step * 0.9f);
    UnwindTo(g, theta);
    // Not an equality, because at 0 the formula still gives 4 vertices while the curl ends up
    // empty.
    ASSERT_LE(g.VerticesCount(), g.GetVertexCountFromTheta(theta)) << "frame " << f;
    check("unwinding", f);
  }
  EXPECT_TRUE(g.IsEmpty());
}

// At 60 fps a frame turns 6 degrees, less than a 15-degree slot but more than a 4-degree one; at
// 20 fps it turns 18, and at 7 fps about 51, which crosses three or more slots at once.
INSTANTIATE_TEST_SUITE_P(FrameRates, CurlWindingRun,
                         ::testing::Values(WindingCase{"at60fps", 60, 15},
                                           WindingCase{"at20fps", 20, 15},
                                           WindingCase{"at7fpsCrossingSeveralSlots", 7, 15},
                                           WindingCase{"fineRingsAt60fps", 60, 4}),
                         test_names::ByName());

}  // namespace
}  // namespace curl_test
