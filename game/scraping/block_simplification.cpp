/*
 * Thins a block's contour by a recursive distance test and cuts what remains into open polylines
 * for the colliders. Execute marks removable points in a mask, copies the others, flags each kept
 * point with the bounds it touches and feeds them to a ChainWriter, which closes a chain where two
 * neighbours touch the same bound. The epsilon and bounds fields steer these steps, so they must
 * be set for the block beforehand.
 */
#include "game/scraping/block_simplification.h"

#include "game/scraping/line.h"
#include "game/scraping/vector_ex.h"
#include "platform/core/world.h"

namespace tulvane::brindle {

BlockSimplification& BlockSimplification::Current() {
  return plat::World::Get().Local<BlockSimplification>();
}

namespace {

// Builds chains in place in a list whose entries keep their storage from
// the last rebuild. A chain with fewer than two points is dropped.
class ChainWriter {
 public:
  ChainWriter(EdgeChains& edges, size_t& count) : edges_(edges), count_(count) {}

  void Push(glm::vec2 p) {
    if (!open_) {
      if (count_ == edges_.size()) edges_.emplace_back();
      edges_[count_].clear();
      open_ = true;
    }
    edges_[count_].push_back(p);
  }
  void Close() {
    // The count moves on only here, so a dropped one-point chain leaves its entry to be cleared
    // and reused by the next Push.
    if (open_ && edges_[count_].size() >= 2) ++count_;
    open_ = false;
  }

 private:
  EdgeChains& edges_;
  size_t& count_;
  bool open_ = false;
};

}  // namespace

std::optional<ClipperLib::Path> BlockSimplification::Execute(const ClipperLib::Path& polygon,
                                                             EdgeChains& outEdges) const {
  ClipperLib::Path simplified;
  SimplificationScratch scratch;
  // Counting from the present size makes the chains append; the resize below drops the entry a too
  // short last chain may leave behind.
  size_t edgeCount = outEdges.size();
  if (!Execute(polygon, simplified, outEdges, edgeCount, scratch)) return std::nullopt;
  outEdges.resize(edgeCount);
  return simplified;
}

bool BlockSimplification::Execute(const ClipperLib::Path& polygon, ClipperLib::Path& simplified,
                                  EdgeChains& outEdges, size_t& edgeCount,
                                  SimplificationScratch& scratch) const {
  const int n = static_cast<int>(polygon.size());
  if (n < 2) return false;

  std::vector<int>& mask = scratch.mask;
  mask.assign(n, 0);
  int removeCount = 0;
  // Points 0 and n - 1 serve only as end points and are never marked, so at least two points
  // remain and flags[0] and flags[m - 1] exist below.
  if (epsilon > 0) RamerDouglasPeucker(polygon, mask, 0, n - 1, removeCount);

  simplified.clear();
  simplified.reserve(n - removeCount);
  for (int i = 0; i < n; ++i) {
    if (mask[i] != 1) simplified.push_back(polygon[i]);
  }
  const int m = static_cast<int>(simplified.size());
  std::vector<int>& flags = scratch.flags;
  flags.resize(m);
  for (int j = 0; j < m; ++j) flags[j] = GetMask(simplified[j]);

  // A segment whose two ends share a bound line runs along that line: it
  // splits the contour into separate chains.
  ChainWriter chain(outEdges, edgeCount);
  for (int j = 0; j < m; ++j) {
    // An uncut inner block has corner flags 9, 5, 6 and 10, and each neighbouring pair shares a
    // bit: every chain ends after one point and the block gets no collider.
    if ((flags[j] & flags[(j + m - 1) % m]) != 0) chain.Close();
    chain.Push(VectorEx::ToVector2f(simplified[j]));
  }
  if ((flags[0] & flags[m - 1]) != 0) chain.Close();
  // The first point is repeated so that the segment back to the start gets a collider too. If that
  // segment runs along a bound, the chain was closed just before and this lone point is dropped.
  chain.Push(VectorEx::ToVector2f(simplified[0]));
  chain.Close();
  return true;
}

void BlockSimplification::RamerDouglasPeucker(const ClipperLib::Path& polygon,
                                              std::vector<int>& mask, int a, int b,
                                              int& removeCount) const {
  if (b - a < 2) return;
  const Line line(polygon[a], polygon[b]);
  float maxDistance = 0.0f;
  int index = a;
  for (int i = a + 1; i < b; ++i) {
    const float d = line.GetDistance(polygon[i]);
    if (d > maxDistance) {
      maxDistance = d;
      index = i;
    }
  }
  // index > a always holds when the distance beats a non-negative epsilon;
  // checking it keeps a negative epsilon from recursing on (a, b) forever.
  if (maxDistance > static_cast<float>(epsilon) && index > a) {
    RamerDouglasPeucker(polygon, mask, a, index, removeCount);
    RamerDouglasPeucker(polygon, mask, index, b, removeCount);
    return;
  }
  for (int i = a + 1; i < b; ++i) {
    if (PointNotLieOnEdges(polygon[i])) {
      mask[i] = 1;
      ++removeCount;
    }
  }
}

// Compares exactly: a point one unit off a bound line gets no bit, while a corner gets two, one
// for each axis.
int BlockSimplification::GetMask(const ClipperLib::IntPoint& p) const {
  int bits = 0;
  if (p.X == currentLowerPoint.X) bits |= kLowerX;
  if (p.X == currentUpperPoint.X) bits |= kUpperX;
  if (p.Y == currentLowerPoint.Y) bits |= kLowerY;
  if (p.Y == currentUpperPoint.Y) bits |= kUpperY;
  return bits;
}

bool BlockSimplification::PointNotLieOnEdges(const ClipperLib::IntPoint& p) const {
  // With epsilon 10 and a lower bound of 0, a point at X = 10 is kept, and one at X = 11 may go if
  // the other three sides agree.
  return p.X - currentLowerPoint.X > epsilon && p.Y - currentLowerPoint.Y > epsilon &&
         currentUpperPoint.X - p.X > epsilon && currentUpperPoint.Y - p.Y > epsilon;
}

}  // namespace tulvane::brindle
