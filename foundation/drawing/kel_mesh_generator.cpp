#include "foundation/drawing/kel_mesh_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/random.h"
#include "platform/render/mesh.h"
#include "platform/core/type_builder.h"

namespace tulvane::drawing {

PLAT_REGISTER(KelMeshGenerator);

namespace {
using plat::Vec2;
using plat::Vec3;

constexpr float kBackDepth = 0.75f;
constexpr std::uint32_t kPieceTriangles[] = {4, 5, 6, 4, 6, 7, 2, 1, 0, 3, 2, 0, 6, 2, 3, 7, 6, 3,
                                             1, 5, 4, 0, 1, 4, 5, 1, 2, 6, 5, 2, 3, 0, 4, 3, 4, 7};

// Unsigned angle in degrees between two non-zero directions.
float TurnDegrees(Vec2 a, Vec2 b) {
  float cross = a.x * b.y - a.y * b.x;
  float dot = a.x * b.x + a.y * b.y;
  return std::fabs(std::atan2(cross, dot)) * plat::kRad2Deg;
}

struct Builder {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uvs;
  float along = 0;  // distance along the line at the current piece's start

  void Emit(Vec2 s, Vec2 e) {
    // A piece from a point back to itself (a line returning to where a
    // piece began) has no width to give it.
    if (s == e) return;
    Vec2 n = KelMeshGenerator::GetNormal(s, e);
    Vec2 e2 = e + (n - s);
    float length = glm::length(e - s);
    // Four independent front depths, drawn in this order.
    float r[4];
    for (float& x : r) x = plat::Random::Range(0.95f, 1.0f);
    const Vec2 corners[4] = {s, n, e2, e};
    const Vec2 uv[4] = {{along, 0}, {along, 1}, {along + length, 1}, {along + length, 0}};
    for (int i = 0; i < 4; ++i) {
      vertices.emplace_back(corners[i], r[i]);
      uvs.push_back(uv[i]);
    }
    for (int i = 0; i < 4; ++i) {
      vertices.emplace_back(corners[i], kBackDepth);
      uvs.push_back(uv[i]);
    }
    along += length;
  }
};
}  // namespace

float KelMeshGenerator::GetSlope(Vec2 p1, Vec2 p2) {
  return (p2.y - p1.y) / (p2.x - p1.x);
}

Vec2 KelMeshGenerator::GetNormal(Vec2 p1, Vec2 p2) {
  Vec2 d = p2 - p1;
  float len = glm::length(d);
  if (!(len > 0)) return p1;
  Vec2 n = d / len;
  return {p1.x - n.y / 10, p1.y + n.x / 10};
}

std::shared_ptr<plat::Mesh> KelMeshGenerator::BuildMesh(const std::vector<Vec2>& input) {
  if (input.size() < 2)
    throw KelArgumentError("KelMeshGenerator.Generate: a line needs at least 2 points");
  for (Vec2 p : input)
    if (!plat::IsFinite(p))
      throw KelArgumentError("KelMeshGenerator.Generate: a point is not finite");
  // A point repeated at once adds nothing and has no direction.
  std::vector<Vec2> p;
  p.reserve(input.size());
  for (Vec2 q : input)
    if (p.empty() || q != p.back()) p.push_back(q);
  if (p.size() < 2)
    throw KelArgumentError("KelMeshGenerator.Generate: every point of the line is in one spot");

  Builder b;
  const std::size_t n = p.size();
  Vec2 directionPrev = p[1] - p[0];
  std::size_t a = 0;
  for (std::size_t i = 1; i < n; ++i) {
    Vec2 direction = p[i] - p[a];
    // A point back on the piece's start turns nothing yet.
    if (direction == Vec2(0)) continue;
    if (TurnDegrees(directionPrev, direction) >= kPieceBreakDegrees) {
      b.Emit(p[a], p[i - 1]);
      a = i - 1;
      // The new piece is judged against its own first stretch.
      directionPrev = p[i] - p[a];
    }
  }
  b.Emit(p[a], p[n - 1]);

  std::vector<std::uint32_t> triangles;
  triangles.reserve(b.vertices.size() / kVerticesPerPiece * kIndicesPerPiece);
  for (std::uint32_t g = 0; g < b.vertices.size(); g += kVerticesPerPiece)
    for (std::uint32_t t : kPieceTriangles) triangles.push_back(g + t);

  auto mesh = plat::Mesh::Create("KelMeshGenerator");
  mesh->SetVertices(std::move(b.vertices));
  mesh->SetUVs(std::move(b.uvs));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

void KelMeshGenerator::Generate(const std::vector<Vec2>& points) {
  auto mesh = BuildMesh(points);
  float rightmost = -plat::kInfinity;
  for (Vec2 q : points) rightmost = std::max(rightmost, q.x);
  if (OnMeshGenerated.Empty()) return;
  KelMeshGeneratorMeshData data;
  data.Mesh = std::move(mesh);
  data.RightMostPoint = rightmost;
  OnMeshGenerated(data);
}

}  // namespace tulvane::drawing
