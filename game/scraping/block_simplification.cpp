#include "game/scraping/block_simplification.h"

#include "game/scraping/line.h"
#include "game/scraping/vector_ex.h"
#include "platform/core/world.h"

namespace tulvane::brindle {

BlockSimplification& BlockSimplification::Current() {
  return plat::World::Get().Local<BlockSimplification>();
}

namespace {

// Ends the chain being built: kept when it has at least one segment.
void CloseChain(EdgeChain& chain, EdgeChains& outEdges) {
  if (chain.size() >= 2) {
    outEdges.push_back(std::move(chain));
    chain = EdgeChain();
  } else {
    chain.clear();
  }
}

}  // namespace

std::optional<ClipperLib::Path> BlockSimplification::Execute(const ClipperLib::Path& polygon,
                                                             EdgeChains& outEdges) const {
  const int n = static_cast<int>(polygon.size());
  if (n < 2) return std::nullopt;

  std::vector<int> mask(n, 0);
  int removeCount = 0;
  if (epsilon > 0) RamerDouglasPeucker(polygon, mask, 0, n - 1, removeCount);

  ClipperLib::Path simplified;
  simplified.reserve(n - removeCount);
  for (int i = 0; i < n; ++i) {
    if (mask[i] != 1) simplified.push_back(polygon[i]);
  }
  const int m = static_cast<int>(simplified.size());
  std::vector<int> flags(m);
  for (int j = 0; j < m; ++j) flags[j] = GetMask(simplified[j]);

  // A segment whose two ends share a bound line runs along that line: it
  // splits the contour into separate chains.
  EdgeChain chain;
  for (int j = 0; j < m; ++j) {
    if ((flags[j] & flags[(j + m - 1) % m]) != 0) CloseChain(chain, outEdges);
    chain.push_back(VectorEx::ToVector2f(simplified[j]));
  }
  if ((flags[0] & flags[m - 1]) != 0) CloseChain(chain, outEdges);
  chain.push_back(VectorEx::ToVector2f(simplified[0]));
  if (chain.size() >= 2) outEdges.push_back(std::move(chain));

  return simplified;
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

int BlockSimplification::GetMask(const ClipperLib::IntPoint& p) const {
  int bits = 0;
  if (p.X == currentLowerPoint.X) bits |= kLowerX;
  if (p.X == currentUpperPoint.X) bits |= kUpperX;
  if (p.Y == currentLowerPoint.Y) bits |= kLowerY;
  if (p.Y == currentUpperPoint.Y) bits |= kUpperY;
  return bits;
}

bool BlockSimplification::PointNotLieOnEdges(const ClipperLib::IntPoint& p) const {
  return p.X - currentLowerPoint.X > epsilon && p.Y - currentLowerPoint.Y > epsilon &&
         currentUpperPoint.X - p.X > epsilon && currentUpperPoint.Y - p.Y > epsilon;
}

}  // namespace tulvane::brindle
