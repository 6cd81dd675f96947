/*
 * Turns a polyline into a ribbon: two vertices per point, set across the path, then two triangles
 * per segment. The mesh is cleared first, so short input leaves it empty.
 */
#include "platform/render/strip.h"

namespace plat {

void BuildStrip(const std::vector<Vec3>& pts, const StripSettings& s, Mesh& mesh) {
  mesh.Clear();
  const std::size_t n = pts.size();
  if (n < 2) return;
  std::vector<Vec3> v;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> tri;
  v.reserve(2 * n);
  uv.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    Vec3 p = pts[i];
    // Runs from the previous point to the next, or along the one segment at either end, which
    // smooths the corners.
    Vec3 tangent = SafeNormalize(pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]);
    Vec3 face = s.viewer ? SafeNormalize(*s.viewer - p) : s.normal;
    Vec3 side = SafeNormalize(glm::cross(tangent, face));
    // The side is zero when the path runs along the facing direction or points coincide; the
    // fallbacks keep the strip's width.
    if (side == Vec3(0)) side = SafeNormalize(glm::cross(tangent, axis::kUp));
    if (side == Vec3(0)) side = axis::kRight;
    float half = 0.5f * (s.width ? s.width(i, n) : 1.0f);
    Vec3 a = p - side * half, b = p + side * half;
    if (s.toMeshSpace) {
      a = Vec3(*s.toMeshSpace * Vec4(a, 1));
      b = Vec3(*s.toMeshSpace * Vec4(b, 1));
    }
    v.push_back(a);
    v.push_back(b);
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    uv.push_back({t, 0});
    uv.push_back({t, 1});
  }
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    // Segment 1 uses vertices 2 to 5, as (2, 3, 4) and (3, 5, 4).
    std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    tri.insert(tri.end(), {a, b, c, b, d, c});
  }
  mesh.SetVertices(std::move(v));
  mesh.SetTriangles(std::move(tri));
  mesh.SetUVs(std::move(uv));
  mesh.RecalculateNormals();
}

}  // namespace plat
