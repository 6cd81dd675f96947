/*
 * Finds a mesh's outermost vertices with one linear scan shared by the four getters, where axis 0
 * is x and 1 is y.
 */
#include "foundation/drawing/kel_mesh_ext.h"

#include "platform/render/mesh.h"

namespace tulvane::drawing {
namespace {
// The first vertex whose coordinate `axis`, times `sign`, is the greatest.
plat::Vec3 Extreme(const plat::Mesh& mesh, int axis, float sign) {
  // A sign of -1 turns the search for the greatest into one for the smallest: of 3 and -2 it
  // compares -3 and 2, and picks -2.
  plat::Vec3 best(0);
  best[axis] = -sign * plat::kInfinity;
  for (const plat::Vec3& v : mesh.Vertices())
    if (sign * v[axis] > sign * best[axis]) best = v;
  return best;
}
}  // namespace

plat::Vec3 KelMeshExt::GetTopVertex(const plat::Mesh& mesh) {
  return Extreme(mesh, 1, 1);
}
plat::Vec3 KelMeshExt::GetBottomVertex(const plat::Mesh& mesh) {
  return Extreme(mesh, 1, -1);
}
plat::Vec3 KelMeshExt::GetRightVertex(const plat::Mesh& mesh) {
  return Extreme(mesh, 0, 1);
}
plat::Vec3 KelMeshExt::GetLeftVertex(const plat::Mesh& mesh) {
  return Extreme(mesh, 0, -1);
}

}  // namespace tulvane::drawing
