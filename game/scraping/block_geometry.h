#pragma once
// The renderable slab of one block as plain data: the simplified polygons,
// the top face and the side walls, and the edge-collider chains. Coordinates
// are in the terrain plane (the block object sits at the terrain's origin).
//
// Layout: top-face vertices first (each polygon's points in reverse order, at
// z = 0, texture coordinates spanning the whole terrain), then four
// side-wall vertices per chain segment (p at z = 0, p at z = depth, q at
// z = 0, q at z = depth, texture coordinate (0, 0)); top-face triangles
// first, then the side-wall triangles.

#include <cstdint>
#include <glm/glm.hpp>
#include <polyclipping/clipper.hpp>
#include <vector>

#include "game/scraping/block_simplification.h"

namespace tulvane::brindle {

struct BlockGeometry {
  // The block's material in simplified form; the next clip subtracts from it.
  ClipperLib::Paths polygons;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> triangles;
  // Equal to the bit to what the mesh's RecalculateNormals gives for
  // these vertices and triangles.
  std::vector<glm::vec3> normals;
  // One collider polyline per chain, in contour direction (material on the left).
  EdgeChains edgesList;

  // Extent of the vertices' bounding box; zero when there are none.
  glm::vec3 BoundsSize() const;
};

// Working lists of block rebuilds, kept by their terrain and shared by its
// blocks (rebuilds never interleave).
struct BlockRebuildScratch {
  SimplificationScratch simplification;
  std::vector<char> removed;  // the ear clipping's flags
  // A block's vertex arrays on their way to its mesh, which keeps the only
  // lasting copy.
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> triangles;
  std::vector<glm::vec3> normals;
  // A block's polygons before its rebuild, kept aside until the rebuild is
  // through, so that a rebuild that fails leaves the block as it was.
  ClipperLib::Paths previousPolygons;
};

// Rebuilds geometry from a new polygon list. Reads the bounds and tolerance
// of the current world's BlockSimplification, which the caller sets first.
// Buffers are reused between rebuilds.
void UpdateGeometryWithMoreVertices(const ClipperLib::Paths& inPolygons, float width, float height,
                                    float depth, BlockGeometry& geometry);
// The same with the caller's working lists.
void UpdateGeometryWithMoreVertices(const ClipperLib::Paths& inPolygons, float width, float height,
                                    float depth, BlockGeometry& geometry,
                                    BlockRebuildScratch& scratch);

}  // namespace tulvane::brindle
