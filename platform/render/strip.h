#pragma once
// A strip of quads along a polyline, turned to face a viewer: what trails
// and lines draw and bake.

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace plat {

struct StripSettings {
  // Faces this point when set; otherwise the strip lies flat, facing `normal`.
  std::optional<Vec3> viewer;
  Vec3 normal{0, 1, 0};
  // Full width at point i of n.
  std::function<float(std::size_t i, std::size_t n)> width;
  // Carries each output vertex (world space) into the mesh's space.
  std::optional<Mat4> toMeshSpace;
};

// Two vertices per point (left then right), two triangles per segment wound
// towards the viewer, UVs (i / (n - 1), 0 or 1), normals recomputed. Fewer
// than two points give an empty mesh.
void BuildStrip(const std::vector<Vec3>& worldPoints, const StripSettings& s, Mesh& mesh);

// Width running from `start` at point 0 to `end` at the last point.
inline float StripWidth(float start, float end, std::size_t i, std::size_t n) {
  if (n < 2) return start;
  return start + (end - start) * static_cast<float>(i) / static_cast<float>(n - 1);
}

}  // namespace plat
