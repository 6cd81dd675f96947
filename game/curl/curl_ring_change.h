#pragma once
// Which rings of a curl changed between two uploads of its mesh, so the
// upload can edit ranges instead of rebuilding: rings below
// FirstChangedRing() are exactly as last uploaded.

#include <algorithm>
#include <cstdint>

namespace tulvane::brindle {

// A half-open range of ring indices.
struct RingRange {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  bool Empty() const { return end <= begin; }
  std::uint32_t Count() const { return Empty() ? 0 : end - begin; }
  // Any two empty ranges are equal: nothing is nothing, wherever it starts.
  bool operator==(const RingRange& o) const {
    return (Empty() && o.Empty()) || (begin == o.begin && end == o.end);
  }
};

struct CurlRingChange {
  std::uint32_t oldRingCount = 0;  // rings the mesh showed at the last upload
  std::uint32_t newRingCount = 0;  // rings it shows now
  // Lowest ring index whose content may differ from the last upload; rings
  // at and above min(old, new) count as changed whatever this says.
  std::uint32_t firstChangedRing = 0;

  std::uint32_t KeptRingCount() const {
    return std::min({firstChangedRing, oldRingCount, newRingCount});
  }
  // Rings present before and after whose positions and UVs were rewritten.
  RingRange Rewritten() const { return {KeptRingCount(), std::min(oldRingCount, newRingCount)}; }
  // Rings added at the end.
  RingRange Appended() const { return {oldRingCount, std::max(oldRingCount, newRingCount)}; }
  // Rings removed from the end.
  RingRange Dropped() const { return {newRingCount, std::max(oldRingCount, newRingCount)}; }
  // Rings whose vertices or UVs must be written now: rewritten plus appended.
  RingRange Written() const { return {KeptRingCount(), newRingCount}; }
  bool IsNone() const { return Written().Empty() && Dropped().Empty(); }
};

// Where ring i lives in the arrays. Ring i is vertices and UVs 4i to 4i+3;
// ring 0 owns the 6 indices of the start cap, every later ring the 24
// indices of the faces joining it to the ring before.
inline constexpr std::uint32_t kVerticesPerRing = 4;
inline constexpr std::uint32_t kCapIndexCount = 6;
inline constexpr std::uint32_t kIndicesPerRing = 24;

inline constexpr std::uint32_t VertexCountFor(std::uint32_t rings) {
  return rings * kVerticesPerRing;
}
inline constexpr std::uint32_t IndexCountFor(std::uint32_t rings) {
  return rings == 0 ? 0 : kCapIndexCount + kIndicesPerRing * (rings - 1);
}

}  // namespace tulvane::brindle
