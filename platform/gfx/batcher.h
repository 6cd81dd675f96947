#pragma once
// Groups the mesh renderers of a world into draw items. Small meshes that
// stand still are merged, per material and per cell of the world grid, into
// chunks in world space; a chunk is rebuilt only when one of its members
// changed (mesh version, placement, membership), and rewritten in place when
// the changed members kept their vertex and index counts (each such member is
// its own dirty span, so only the edited members upload). Moving, growing or
// large meshes are drawn alone with their own placement (and upload only
// their dirty ranges).

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/geometry.h"
#include "platform/render/material.h"

namespace plat {

class MeshRenderer;
class RenderData;

struct BatchSettings {
  float cellSize = 16;
  std::uint32_t maxMergedVertices = 4096;  // per member mesh
  int stillFramesToMerge = 30;             // frames without moving or resizing before merging
};

struct BatchStats {
  int chunks = 0;
  int chunksRebuilt = 0;  // whole rebuilds this frame
  int chunksPatched = 0;  // rewritten in place this frame
  int mergedRenderers = 0;
  int singleRenderers = 0;
};

struct DrawItem {
  std::shared_ptr<Material> material;
  Mat4 model{1};
  std::shared_ptr<Mesh> mesh;             // a single mesh, or
  std::shared_ptr<OwnedGeometry> merged;  // a chunk in world space
  Vec3 center{0};                         // world bounds centre, for ordering
};

class MeshBatcher {
 public:
  explicit MeshBatcher(BatchSettings s = {}) : settings_(s) {}
  // Rebuilds the draw list from the live, enabled renderers.
  void Update(const RenderData& data);
  const std::vector<DrawItem>& Items() const { return items_; }
  const BatchStats& Stats() const { return stats_; }

 private:
  struct Member {
    const MeshRenderer* renderer;
    std::shared_ptr<Mesh> mesh;
    std::uint64_t version;
    Mat4 model;
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  };
  struct Chunk {
    std::shared_ptr<Material> material;
    std::vector<Member> members, next;
    std::shared_ptr<OwnedGeometry> geometry = std::make_shared<OwnedGeometry>();
    Vec3 center{0};
  };
  struct Track {
    Mat4 model;
    std::uint32_t vertexCount;
    int stillFrames;
    std::uint64_t frame;
  };
  using ChunkKey = std::tuple<const Material*, int, int, int>;

  void Rebuild(Chunk& c);
  static void WriteMember(OwnedGeometry& g, const Member& m);

  BatchSettings settings_;
  std::map<ChunkKey, Chunk> chunks_;
  std::unordered_map<const MeshRenderer*, Track> tracks_;
  std::vector<DrawItem> items_;
  BatchStats stats_;
  std::uint64_t frame_ = 0;
};

}  // namespace plat
