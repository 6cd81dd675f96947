/*
 * Keeps one vertex array and four buffers per geometry source and refreshes them when the source's
 * version changes. Upload first settles whether the entry still belongs to the same live source,
 * then returns at once, sends the dirty spans, or reallocates and sends everything. Sweep later
 * removes entries by owner and last use, so it must be given the same frame counter as Upload.
 */
#include "platform/gfx/gl_geometry_cache.h"

#include <algorithm>

namespace plat {

GlGeometryCache::~GlGeometryCache() {
  for (auto& [k, g] : cache_) Release(g);
}

GpuGeometry& GlGeometryCache::Upload(const GeometryView& g, std::uint64_t frame,
                                     std::size_t& uploaded) {
  GpuGeometry& gpu = cache_[g.key];
  auto owner = gpu.owner.lock();
  if (gpu.valid && owner.get() != g.key) {
    // The source died and another took its address.
    Release(gpu);
    gpu = {};
  }
  gpu.lastUsed = frame;
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(4, gpu.buffers);
    gpu.owner = g.owner;
  }
  if (gpu.valid && gpu.version == g.version) return gpu;

  auto vertexCount = static_cast<std::uint32_t>(g.positions.size());
  auto indexCount = static_cast<std::uint32_t>(g.indices.size());
  bool hasNormals = !g.normals.empty(), hasColors = !g.colors.empty();
  // Everything is sent when there is no copy yet, the data outgrew its buffers, or a stream
  // appeared or vanished. A new version with no dirty range also counts, since nothing tells what
  // changed.
  bool full = !gpu.valid || vertexCount > gpu.vertexCapacity || indexCount > gpu.indexCapacity ||
              hasNormals != gpu.normals || hasColors != gpu.colors ||
              (g.dirtyVertices.Empty() && g.dirtyIndices.Empty());
  glBindVertexArray(gpu.vao);
  auto stream = [&](int slot, GLenum target, const void* data, std::size_t elementSize,
                    std::uint32_t count, std::uint32_t capacity,
                    std::span<const IndexRange> dirty) {
    glBindBuffer(target, gpu.buffers[slot]);
    IndexRange all{0, count};
    if (full) {
      glBufferData(target, capacity * elementSize, nullptr, GL_DYNAMIC_DRAW);
      dirty = {&all, 1};
    }
    for (IndexRange r : dirty) {
      // A range may reach past the end if the geometry shrank after it was marked.
      r.end = std::min(r.end, count);
      if (r.Empty()) continue;
      glBufferSubData(target, r.begin * elementSize, r.Count() * elementSize,
                      static_cast<const char*>(data) + r.begin * elementSize);
      uploaded += r.Count() * elementSize;
    }
  };
  // 100 vertices get room for 150, so growth to 150 still goes through the dirty spans; 8 vertices
  // get the minimum of 16.
  if (full) {
    // Room to grow, so a mesh lengthened every frame reallocates rarely.
    gpu.vertexCapacity = std::max<std::uint32_t>(16, vertexCount + vertexCount / 2);
    gpu.indexCapacity = std::max<std::uint32_t>(48, indexCount + indexCount / 2);
  }
  stream(0, GL_ARRAY_BUFFER, g.positions.data(), sizeof(Vec3), vertexCount, gpu.vertexCapacity,
         g.DirtyVertexSpans());
  // The pointer records the buffer that stream has just bound, so it must follow that call. The
  // vertex array remembers it, and later partial uploads need not set it again.
  if (full) {
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glEnableVertexAttribArray(0);
  }
  if (hasNormals) {
    stream(1, GL_ARRAY_BUFFER, g.normals.data(), sizeof(Vec3), vertexCount, gpu.vertexCapacity,
           g.DirtyVertexSpans());
    if (full) {
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
      glEnableVertexAttribArray(1);
    }
  } else if (full) {
    // A disabled attribute reads the constant value set with glVertexAttrib instead of a buffer.
    glDisableVertexAttribArray(1);
  }
  if (hasColors) {
    stream(2, GL_ARRAY_BUFFER, g.colors.data(), sizeof(Vec4), vertexCount, gpu.vertexCapacity,
           g.DirtyVertexSpans());
    if (full) {
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4), nullptr);
      glEnableVertexAttribArray(2);
    }
  } else if (full) {
    glDisableVertexAttribArray(2);
  }
  // The element buffer binding is stored in the vertex array, which is why that had to be bound
  // first.
  stream(3, GL_ELEMENT_ARRAY_BUFFER, g.indices.data(), sizeof(std::uint32_t), indexCount,
         gpu.indexCapacity, g.DirtyIndexSpans());
  gpu.indexCount = indexCount;
  gpu.normals = hasNormals;
  gpu.colors = hasColors;
  gpu.version = g.version;
  gpu.valid = true;
  return gpu;
}

// Only `vao` is zeroed, so the caller must discard or reset the entry afterwards.
void GlGeometryCache::Release(GpuGeometry& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.buffers[0]) glDeleteBuffers(4, g.buffers);
  g.vao = 0;
}

void GlGeometryCache::Sweep(std::uint64_t frame) {
  if (frame % 60) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // An entry last used in frame 100 stays at frame 180 and goes at frame 240, the first multiple
    // of 60 above 220.
    if (it->second.owner.expired() || it->second.lastUsed + 120 < frame) {
      Release(it->second);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace plat
