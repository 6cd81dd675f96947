#pragma once
// Groups the mesh renderers of a world into few draw items. Small meshes are
// merged into chunks in world space that carry the material colour per
// vertex, so that one chunk holds every material of a shader: meshes that
// stand still go to a chunk per shader and cell of the world grid, moving
// ones to one chunk per shader that is rewritten where they moved. Each
// member owns a slot of the chunk's vertices with some room to grow; an
// edited or moved member is rewritten in its slot (its own dirty span) in
// the frame it changes, and one that outgrew its slot moves to a free one or
// to the end. The triangles of all members follow one another; when a
// member's triangle count changes, or members join or leave, they are laid
// out again from the first one that differs (indices are a tenth of the
// vertex bytes). A chunk's vertices are laid anew only when most of them are
// dead room. Meshes too large to merge are drawn alone with their own
// placement (and upload only their dirty ranges).

#include <map>
#include <memory>
#include <string>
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
  float cellSize = 64;                     // cells centred on the origin
  std::uint32_t maxMergedVertices = 4096;  // per member mesh
  int stillFramesToMerge = 30;             // frames without moving before joining a still chunk
};

struct BatchStats {
  int chunks = 0;
  int chunksRebuilt = 0;  // laid anew this frame
  int chunksPatched = 0;  // rewritten in place this frame
  int mergedRenderers = 0;
  int movingRenderers = 0;  // of the merged ones, those in a moving chunk
  int singleRenderers = 0;
  int triangles = 0;  // of all items
};

struct DrawItem {
  std::string shader;
  bool blend = false;
  Vec4 color{1};  // the material's for a single mesh; white for chunks (colour per vertex)
  Mat4 model{1};
  std::shared_ptr<Mesh> mesh;             // a single mesh, or
  std::shared_ptr<OwnedGeometry> merged;  // a chunk in world space
};

class MeshBatcher {
 public:
  explicit MeshBatcher(BatchSettings s = {}) : settings_(s) {}
  // Brings the draw list up to date with the live, enabled renderers.
  void Update(const RenderData& data);
  // Chunks first (in a stable order), then single meshes in renderer order.
  const std::vector<DrawItem>& Items() const { return items_; }
  const BatchStats& Stats() const { return stats_; }

 private:
  struct Slot {
    std::uint32_t firstVertex = 0, vertexCapacity = 0;
  };
  struct Member {
    const MeshRenderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;
    std::uint64_t version = 0;
    Mat4 model{1};
    Vec4 color{1};
    Slot slot;
    std::uint32_t firstIndex = 0, indexCount = 0;
    std::uint64_t seen = 0;  // the last frame it belonged here
  };
  using ChunkKey =
      std::tuple<std::string, bool, bool, int, int, int>;  // shader, blend, moving, cell
  struct Chunk {
    std::vector<Member> members;  // in joining order
    std::unordered_map<const MeshRenderer*, std::size_t> index;
    std::vector<Slot> free;  // slots of members that left
    std::shared_ptr<OwnedGeometry> geometry = std::make_shared<OwnedGeometry>();
    std::uint32_t liveVertices = 0;
    bool changed = false, relayIndices = false, fresh = true;
  };
  struct Track {
    Mat4 model;
    int stillFrames;
    std::uint64_t frame;
    const ChunkKey* key = nullptr;  // where it is merged, if it is
    Chunk* chunk = nullptr;
  };

  void Place(Chunk& c, const MeshRenderer* r, const std::shared_ptr<Mesh>& mesh, const Mat4& model,
             Vec4 color);
  Slot Allocate(Chunk& c, std::uint32_t vertices);
  void Release(Chunk& c, const Slot& s);
  void Compact(Chunk& c);
  // Writes vertices `range` of the member's mesh into its slot.
  static void WriteVertices(OwnedGeometry& g, const Member& m, IndexRange range);
  static void WriteIndices(std::vector<std::uint32_t>& out, const Member& m);
  static void RelayIndices(Chunk& c);

  BatchSettings settings_;
  std::map<ChunkKey, Chunk> chunks_;
  std::unordered_map<const MeshRenderer*, Track> tracks_;
  std::vector<DrawItem> items_;
  BatchStats stats_;
  std::uint64_t frame_ = 0;
};

}  // namespace plat
