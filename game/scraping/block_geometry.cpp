#include "game/scraping/block_geometry.h"

#include <algorithm>
#include <cmath>

#include "game/scraping/triangulate.h"
#include "game/scraping/vector_ex.h"

namespace tulvane::brindle {
namespace {

// The mesh's own normalisation, so that the results agree to the bit.
glm::vec3 NormalizeOrZero(glm::vec3 v) {
  const float len = glm::length(v);
  return len > 0 ? v / len : glm::vec3(0.0f);
}

// Area-weighted vertex normals as the mesh recalculates them, from what the
// layout already tells: every top-face vertex lies at z = 0, so each face
// normal there is (0, 0, z) and only z needs summing; a wall segment's four
// vertices belong to its own two triangles only.
void WriteNormals(const BlockGeometry& g, size_t topCount, size_t topIndexCount,
                  std::vector<glm::vec3>& normals) {
  const std::vector<glm::vec3>& v = g.vertices;
  const std::vector<uint32_t>& t = g.triangles;
  normals.assign(v.size(), glm::vec3(0.0f));
  for (size_t k = 0; k + 2 < topIndexCount; k += 3) {
    const glm::vec3& a = v[t[k]];
    const glm::vec3 ab = v[t[k + 1]] - a;
    const glm::vec3 ac = v[t[k + 2]] - a;
    const float z = ab.x * ac.y - ac.x * ab.y;  // cross(ab, ac).z
    normals[t[k]].z += z;
    normals[t[k + 1]].z += z;
    normals[t[k + 2]].z += z;
  }
  // (0, 0, z) normalised is (0, 0, ±1) exactly while z * z stays a normal
  // float (then the square root of z * z is |z|); otherwise the full step.
  for (size_t i = 0; i < topCount; ++i) {
    const float z = normals[i].z;
    if (std::fabs(z) > 1e-18f && std::fabs(z) < 1e18f) {
      normals[i].z = z < 0 ? -1.0f : 1.0f;
    } else {
      normals[i] = NormalizeOrZero(normals[i]);
    }
  }
  // Walls: triangles (s, s+2, s+1) and (s+2, s+3, s+1), in that order.
  for (size_t s = topCount; s + 3 < v.size(); s += 4) {
    const glm::vec3 f1 = glm::cross(v[s + 2] - v[s], v[s + 1] - v[s]);
    const glm::vec3 f2 = glm::cross(v[s + 3] - v[s + 2], v[s + 1] - v[s + 2]);
    glm::vec3 first(0.0f), both(0.0f), second(0.0f);
    first += f1;
    both += f1;
    both += f2;
    second += f2;
    normals[s] = NormalizeOrZero(first);
    normals[s + 1] = normals[s + 2] = NormalizeOrZero(both);
    normals[s + 3] = NormalizeOrZero(second);
  }
}

}  // namespace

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
  BlockRebuildScratch scratch;
  UpdateGeometryWithMoreVertices(inPolygons, width, height, depth, geometry, scratch);
}

void UpdateGeometryWithMoreVertices(const ClipperLib::Paths& inPolygons, float width, float height,
                                    float depth, BlockGeometry& geometry,
                                    BlockRebuildScratch& scratch) {
  // The polygon list is rewritten first, so a rebuild from the block's own
  // polygons must read a copy.
  if (&inPolygons == &geometry.polygons) {
    const ClipperLib::Paths copy = inPolygons;
    UpdateGeometryWithMoreVertices(copy, width, height, depth, geometry, scratch);
    return;
  }

  // Polygons and chains are written over the last rebuild's, keeping their
  // storage; only a surplus is dropped.
  ClipperLib::Paths& polygons = geometry.polygons;
  size_t polygonCount = 0;
  size_t edgeCount = 0;
  size_t topCount = 0;
  const BlockSimplification& simplification = BlockSimplification::Current();
  for (const ClipperLib::Path& polygon : inPolygons) {
    if (polygonCount == polygons.size()) polygons.emplace_back();
    if (!simplification.Execute(polygon, polygons[polygonCount], geometry.edgesList, edgeCount,
                                scratch.simplification)) {
      continue;
    }
    topCount += polygons[polygonCount].size();
    ++polygonCount;
  }
  polygons.resize(polygonCount);
  geometry.edgesList.resize(edgeCount);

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
  for (const ClipperLib::Path& polygon : polygons) {
    const int n = static_cast<int>(polygon.size());
    for (int k = 0; k < n; ++k) {
      const glm::vec3 v = VectorEx::ToVector3f(polygon[n - 1 - k]);
      vertices[start + k] = v;
      uvs[start + k] = glm::vec2(v.x / width, v.y / height);
    }
    Triangulate::Execute(vertices, start, start + n, triangles, scratch.removed);
    start += n;
  }
  const size_t topIndexCount = triangles.size();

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

  WriteNormals(geometry, topCount, topIndexCount, geometry.normals);
}

}  // namespace tulvane::brindle
