#pragma once
// GPU copies of geometry (meshes, merged chunks, effect batches), keyed by
// their source: an upload sends only what changed since the last one (each
// dirty span while the buffers still fit, everything otherwise). Copies of
// sources that are gone or were not drawn for a while are dropped. Needs a
// current context.

#include "platform/gfx/gl_api.h"

#include <cstdint>
#include <unordered_map>

#include "platform/gfx/geometry.h"

namespace plat {

struct GpuGeometry {
  std::weak_ptr<const void> owner;
  GLuint vao = 0, buffers[4] = {0, 0, 0, 0};  // positions, normals, colours, indices
  std::uint32_t vertexCapacity = 0, indexCapacity = 0, indexCount = 0;
  std::uint64_t version = 0;
  bool valid = false, normals = false, colors = false;
  std::uint64_t lastUsed = 0;
};

class GlGeometryCache {
 public:
  GlGeometryCache() = default;
  ~GlGeometryCache();
  GlGeometryCache(const GlGeometryCache&) = delete;
  GlGeometryCache& operator=(const GlGeometryCache&) = delete;

  // The GPU copy of `g`, brought up to date; adds the bytes sent to `uploaded`.
  GpuGeometry& Upload(const GeometryView& g, std::uint64_t frame, std::size_t& uploaded);
  // Drops copies whose source is gone or unused for 120 frames (every 60 frames).
  void Sweep(std::uint64_t frame);
  std::size_t Size() const { return cache_.size(); }

 private:
  static void Release(GpuGeometry& g);
  std::unordered_map<const void*, GpuGeometry> cache_;
};

}  // namespace plat
