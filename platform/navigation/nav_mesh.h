#pragma once
// A navigation mesh: the walkable polygons of a level, built with Recast
// from triangles, queried with Detour. Plain data: nothing draws it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace plat {

class NavMeshSettings;

// World-space triangles to build from: three vertex indices a triangle, in
// any winding (each face counts as seen from above when it faces up).
struct NavMeshGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  // A box of `size` round local `center`, placed by `localToWorld`: its top
  // becomes walkable, its sides and bottom are solid.
  void AddBox(const Mat4& localToWorld, Vec3 center, Vec3 size);
  // Triangles in local units; upward-facing ones become walkable.
  void AddTriangles(const Mat4& localToWorld, const std::vector<Vec3>& vertices,
                    const std::vector<std::uint32_t>& indices);
  bool Empty() const { return triangles.empty(); }
  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

// Every polygon of a built mesh carries this flag: queries and the crowd
// include only flagged polygons.
inline constexpr std::uint16_t kNavWalkableFlag = 0x01;

class NavMesh {
 public:
  // The mesh of `geometry`, or null with the reason in `error` when it
  // gives no walkable polygon or the settings are unusable.
  static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry,
                                        const NavMeshSettings& settings, std::string* error);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  int PolygonCount() const;
  // World bounds of the polygons.
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  // The closest point of the mesh within `halfExtents` of `p`, if any.
  std::optional<Vec3> FindNearest(Vec3 p, Vec3 halfExtents) const;
  // Whether a walk along the mesh leads from `from` to `to` (both snapped
  // within `halfExtents`), and how long the straight-pulled path is.
  std::optional<float> PathLength(Vec3 from, Vec3 to, Vec3 halfExtents) const;

  // Detour's objects, for the crowd.
  struct Impl;
  Impl& Backend() const { return *impl_; }

 private:
  NavMesh();
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
