#include "game/scraping/block_geometry.h"

#include <algorithm>

#include "game/scraping/triangulate.h"
#include "game/scraping/vector_ex.h"

namespace tulvane::brindle {

glm::vec3 BlockGeometry::BoundsSize() const {
  if (vertices.empty()) return glm::vec3(0.0f);
  glm::vec3 lo = vertices.front();
  glm::vec3 hi = lo;
  for (const glm::vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  return hi - lo;
}

void UpdateGeometryWithMoreVertices(const ClipperLib::Paths& inPolygons, float width, float height,
                                    float depth, BlockGeometry& geometry) {
  // The polygon list is emptied first, so a rebuild from the block's own
  // polygons must read a copy.
  if (&inPolygons == &geometry.polygons) {
    const ClipperLib::Paths copy = inPolygons;
    UpdateGeometryWithMoreVertices(copy, width, height, depth, geometry);
    return;
  }

  geometry.polygons.clear();
  geometry.edgesList.clear();
  size_t topCount = 0;
  const BlockSimplification& simplification = BlockSimplification::Current();
  for (const ClipperLib::Path& polygon : inPolygons) {
    std::optional<ClipperLib::Path> simplified =
        simplification.Execute(polygon, geometry.edgesList);
    if (!simplified) continue;
    topCount += simplified->size();
    geometry.polygons.push_back(std::move(*simplified));
  }

  size_t vertexCount = topCount;
  size_t sideIndexCount = 0;
  for (const EdgeChain& chain : geometry.edgesList) {
    if (chain.size() < 2) continue;
    vertexCount += 4 * (chain.size() - 1);
    sideIndexCount += 6 * (chain.size() - 1);
  }

  std::vector<glm::vec3>& vertices = geometry.vertices;
  std::vector<glm::vec2>& uvs = geometry.uvs;
  std::vector<uint32_t>& triangles = geometry.triangles;
  vertices.resize(vertexCount);
  uvs.resize(vertexCount);
  triangles.clear();
  triangles.reserve(3 * topCount + sideIndexCount);

  // Written back to front, an outer contour (counter-clockwise) becomes the
  // clockwise contour that the ear clipping expects.
  int start = 0;
  for (const ClipperLib::Path& polygon : geometry.polygons) {
    const int n = static_cast<int>(polygon.size());
    for (int k = 0; k < n; ++k) {
      const glm::vec3 v = VectorEx::ToVector3f(polygon[n - 1 - k]);
      vertices[start + k] = v;
      uvs[start + k] = glm::vec2(v.x / width, v.y / height);
    }
    Triangulate::Execute(vertices, start, start + n, triangles);
    start += n;
  }

  uint32_t s = static_cast<uint32_t>(topCount);
  for (const EdgeChain& chain : geometry.edgesList) {
    for (size_t j = 0; j + 1 < chain.size(); ++j) {
      const glm::vec2 p = chain[j];
      const glm::vec2 q = chain[j + 1];
      vertices[s] = glm::vec3(p, 0.0f);
      vertices[s + 1] = glm::vec3(p, depth);
      vertices[s + 2] = glm::vec3(q, 0.0f);
      vertices[s + 3] = glm::vec3(q, depth);
      std::fill_n(uvs.begin() + s, 4, glm::vec2(0.0f));
      for (uint32_t i : {s, s + 2, s + 1, s + 2, s + 3, s + 1}) triangles.push_back(i);
      s += 4;
    }
  }
}

}  // namespace tulvane::brindle
