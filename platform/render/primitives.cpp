/*
 * Builds the primitive meshes and adds them to the asset database. A shape fills a Builder with
 * points, UVs and triangles in either winding; the Builder drops slivers and settles the winding
 * by asking an `inside` function for a point behind the surface. Finish then hands the lists to a
 * mesh and recalculates its normals. Sphere, capsule and cylinder go through Revolve and differ in
 * their profile and in the stretch of axis taken as their inside.
 */
#include "platform/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/asset.h"

namespace plat {
namespace {

// The lists of one mesh in the making. Triangle reads v, so the corners must be pushed before it
// is called. Finish moves the lists out, so a Builder is good for one mesh.
struct Builder {
  std::vector<Vec3> v;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> tri;

  // Skips slivers of zero area (the poles of a sphere), and turns each
  // triangle so that it faces away from `inside(point)`.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                const std::function<Vec3(Vec3)>& inside) {
    Vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
    // The squared length of n is four times the squared area. A small threshold is needed rather
    // than a test for zero, since the sine of pi in float leaves the bottom pole a tiny radius.
    if (glm::dot(n, n) < 1e-14f) return;
    Vec3 centroid = (v[a] + v[b] + v[c]) / 3.0f;
    // Swapping two corners reverses the normal, so callers need not care about the order they
    // pass.
    if (glm::dot(n, centroid - inside(centroid)) < 0) std::swap(b, c);
    tri.insert(tri.end(), {a, b, c});
  }

  std::shared_ptr<Mesh> Finish(const char* name) {
    auto m = Mesh::Create(name);
    m->SetVertices(std::move(v));
    m->SetTriangles(std::move(tri));
    m->SetUVs(std::move(uv));
    m->RecalculateNormals();
    return m;
  }
};

// A surface of revolution about Y from a profile of (radius, height) points,
// top to bottom.
std::shared_ptr<Mesh> Revolve(const char* name, const std::vector<Vec2>& profile, int segments,
                              float axisHalf) {
  Builder b;
  const int rows = static_cast<int>(profile.size());
  for (int i = 0; i < rows; ++i) {
    // The last column repeats the first in place but has u = 1 instead of 0, so a texture does not
    // run backwards across the seam. 24 segments thus make 25 columns, which is the stride below.
    for (int j = 0; j <= segments; ++j) {
      float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      b.v.push_back({profile[i].x * std::cos(phi), profile[i].y, profile[i].x * std::sin(phi)});
      b.uv.push_back({static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / (rows - 1)});
    }
  }
  // The nearest point on the axis within axisHalf of the centre: the centre itself for a sphere,
  // the core segment for a capsule.
  auto inside = [axisHalf](Vec3 p) { return Vec3(0, std::clamp(p.y, -axisHalf, axisHalf), 0); };
  const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
  for (int i = 0; i + 1 < rows; ++i) {
    for (int j = 0; j < segments; ++j) {
      // a and c lie on the upper row, d and e below them. At the top pole a and c coincide, so the
      // first triangle is skipped and the second closes the cap.
      std::uint32_t a = i * stride + j, c = a + 1, d = a + stride, e = d + 1;
      b.Triangle(a, c, e, inside);
      b.Triangle(a, e, d, inside);
    }
  }
  return b.Finish(name);
}

}  // namespace

std::shared_ptr<Mesh> MakeBoxMesh() {
  Builder b;
  auto inside = [](Vec3) { return Vec3(0); };
  // Each face: its normal and two in-plane axes.
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // An axis at right angles to n, so that the cross product below has unit length.
    Vec3 u = std::fabs(n.y) > 0 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 w = glm::cross(n, u);
    // Four vertices per face, 24 in all, so no face shares a corner with another and the edges
    // stay hard.
    std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& c : corners) {
      // For n = +X, u is +Y and w is +Z, so corner (-1, -1) lands at (0.5, -0.5, -0.5) with UV (0,
      // 0).
      b.v.push_back(0.5f * (n + c.x * u + c.y * w));
      b.uv.push_back((c + 1.0f) * 0.5f);
    }
    b.Triangle(base, base + 1, base + 2, inside);
    b.Triangle(base, base + 2, base + 3, inside);
  }
  return b.Finish("box");
}

std::shared_ptr<Mesh> MakeSphereMesh(int segments, int rings) {
  std::vector<Vec2> profile;
  for (int i = 0; i <= rings; ++i) {
    float theta = kPi * static_cast<float>(i) / rings;
    profile.push_back({0.5f * std::sin(theta), 0.5f * std::cos(theta)});
  }
  return Revolve("sphere", profile, segments, 0);
}

std::shared_ptr<Mesh> MakeCapsuleMesh(int segments, int capRings) {
  std::vector<Vec2> profile;
  for (int i = 0; i <= capRings; ++i) {  // top half sphere
    float theta = 0.5f * kPi * static_cast<float>(i) / capRings;
    profile.push_back({0.5f * std::sin(theta), 0.5f + 0.5f * std::cos(theta)});
  }
  // Starts at the rim at y = -0.5 while the top half ended at 0.5; the quads joining those two
  // rows form the straight side.
  for (int i = 0; i <= capRings; ++i) {  // bottom half sphere
    float theta = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / capRings;
    profile.push_back({0.5f * std::sin(theta), -0.5f + 0.5f * std::cos(theta)});
  }
  return Revolve("capsule", profile, segments, 0.5f);
}

std::shared_ptr<Mesh> MakeCylinderMesh(int segments) {
  // Repeated rows at the rims keep the caps flat and the side smooth.
  std::vector<Vec2> profile = {{0, 1}, {0.5f, 1}, {0.5f, 1}, {0.5f, -1}, {0.5f, -1}, {0, -1}};
  // Side triangles have their centroid at y = 1/3 or -1/3, inside the 0.5 half length, so they are
  // turned straight outwards; cap centroids at 1 or -1 lie beyond it and are turned up or down.
  return Revolve("cylinder", profile, segments, 0.5f);
}

std::shared_ptr<Mesh> MakePlaneMesh(int cells) {
  Builder b;
  // A flat sheet has no inside; a point one unit under the centroid makes the faces look up.
  auto below = [](Vec3 p) { return Vec3(p.x, p.y - 1, p.z); };
  const std::uint32_t stride = static_cast<std::uint32_t>(cells + 1);
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j) {
      float u = static_cast<float>(j) / cells, w = static_cast<float>(i) / cells;
      b.v.push_back({10.0f * (u - 0.5f), 0, 10.0f * (w - 0.5f)});
      b.uv.push_back({u, w});
    }
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      std::uint32_t a = i * stride + j, c = a + 1, d = a + stride, e = d + 1;
      b.Triangle(a, d, e, below);
      b.Triangle(a, e, c, below);
    }
  return b.Finish("plane");
}

std::shared_ptr<Mesh> MakeQuadMesh() {
  Builder b;
  // One unit towards +Z, so the faces look along -Z.
  auto behind = [](Vec3 p) { return Vec3(p.x, p.y, p.z + 1); };
  b.v = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  b.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  b.Triangle(0, 2, 1, behind);
  b.Triangle(0, 3, 2, behind);
  return b.Finish("quad");
}

void RegisterBuiltinMeshes() {
  const std::pair<const char*, std::shared_ptr<Mesh> (*)()> all[] = {
      {"builtin/box", [] { return MakeBoxMesh(); }},
      {"builtin/sphere", [] { return MakeSphereMesh(); }},
      {"builtin/capsule", [] { return MakeCapsuleMesh(); }},
      {"builtin/cylinder", [] { return MakeCylinderMesh(); }},
      {"builtin/plane", [] { return MakePlaneMesh(); }},
      {"builtin/quad", [] { return MakeQuadMesh(); }},
  };
  auto present = AssetDatabase::LoadedOfType(TypeOf<Mesh>());
  for (auto& [path, make] : all) {
    bool found = false;
    for (auto& a : present) found = found || a->Path() == path;
    // An asset already at this path is kept and its mesh is not built again, so repeated calls are
    // harmless to it.
    if (!found) AssetDatabase::Add(path, make());
  }
}

}  // namespace plat
