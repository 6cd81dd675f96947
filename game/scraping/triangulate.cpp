/*
 * Cuts a contour into triangles by walking three corner indices, a, b and c, around it. A corner
 * that turns clockwise and holds no other remaining vertex is emitted, and its middle vertex is
 * flagged in removed so that later corners skip it. Emitted indices refer to the whole vertex
 * array, while the flags count from begin.
 */
#include "game/scraping/triangulate.h"

namespace tulvane::brindle {
namespace {

glm::vec2 Xy(const glm::vec3& v) {
  return {v.x, v.y};
}

// TriangleContainsPoint for one triangle and many points: the edge vectors
// are taken once, and the third side only when the first two agree. The
// same products in the same order, so the same answers to the bit.
class EarTest {
 public:
  EarTest(glm::vec2 A, glm::vec2 B, glm::vec2 C)
      : a_(A), b_(B), c_(C), ca_(A - C), ab_(B - A), bc_(C - B) {}

  bool Contains(glm::vec2 P) const {
    const float d1 = ca_.x * (P.y - c_.y) - ca_.y * (P.x - c_.x);
    const float d2 = ab_.x * (P.y - a_.y) - ab_.y * (P.x - a_.x);
    if (d1 > 0 && d2 > 0) return D3(P) > 0;
    if (d1 < 0 && d2 < 0) return D3(P) < 0;
    return false;
  }

 private:
  float D3(glm::vec2 P) const { return bc_.x * (P.y - b_.y) - bc_.y * (P.x - b_.x); }

  glm::vec2 a_, b_, c_;
  glm::vec2 ca_, ab_, bc_;  // A - C, B - A, C - B
};

}  // namespace

void Triangulate::Execute(const std::vector<glm::vec3>& vertices, int begin, int end,
                          std::vector<uint32_t>& triangles) {
  std::vector<char> removed;
  Execute(vertices, begin, end, triangles, removed);
}

void Triangulate::Execute(const std::vector<glm::vec3>& vertices, int begin, int end,
                          std::vector<uint32_t>& triangles, std::vector<char>& removed) {
  const int n = end - begin;
  if (n < 3) return;
  // Emitted as it stands, with no winding check and without touching removed.
  if (n == 3) {
    triangles.push_back(begin);
    triangles.push_back(begin + 1);
    triangles.push_back(begin + 2);
    return;
  }

  // Clears whatever an earlier call left, so the caller's vector can arrive in any state.
  removed.assign(n, 0);
  int remaining = n;
  int a = begin;
  int b = begin + 1;
  int c = begin + 2;
  // An attempt either cuts an ear or moves on one corner; the cap ends the walk when no further
  // ear turns up.
  for (int attempt = 0; attempt < 3 * n + 1; ++attempt) {
    const glm::vec2 A = Xy(vertices[a]);
    const glm::vec2 B = Xy(vertices[b]);
    const glm::vec2 C = Xy(vertices[c]);
    // A collinear corner passes as well, so a straight run of vertices is cut away as flat
    // triangles.
    if (!TriangleIsClockwise(A, B, C)) {
      a = b;
    } else {
      bool isEar = true;
      const EarTest ear(A, B, C);
      for (int i = begin; i < end; ++i) {
        if (i == a || i == b || i == c || removed[i - begin]) continue;
        if (ear.Contains(Xy(vertices[i]))) {
          isEar = false;
          break;
        }
      }
      if (!isEar) {
        a = b;
      } else {
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
        if (remaining == 3) return;
        removed[b - begin] = 1;
        --remaining;
      }
    }
    // After a cut, a stays put: in a convex clockwise quad 0 to 3, cutting (0, 1, 2) leaves a = 0,
    // b = 2, c = 3, which is the last triangle.
    int next = c;
    for (int step = 0; step < n; ++step) {
      next = next + 1 == end ? begin : next + 1;
      if (!removed[next - begin]) break;
    }
    b = c;
    c = next;
  }
}

bool Triangulate::TriangleIsClockwise(glm::vec2 A, glm::vec2 B, glm::vec2 C) {
  // For (0,0), (0,1), (1,0) this gives 0 * 0 - 1 * 1 = -1, so clockwise.
  return (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) <= 0.0f;
}

bool Triangulate::TriangleContainsPoint(glm::vec2 A, glm::vec2 B, glm::vec2 C, glm::vec2 P) {
  const float d1 = (A.x - C.x) * (P.y - C.y) - (A.y - C.y) * (P.x - C.x);
  const float d2 = (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x);
  const float d3 = (C.x - B.x) * (P.y - B.y) - (C.y - B.y) * (P.x - B.x);
  return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

}  // namespace tulvane::brindle
