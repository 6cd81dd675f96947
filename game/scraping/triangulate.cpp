#include "game/scraping/triangulate.h"

namespace tulvane::brindle {
namespace {

glm::vec2 Xy(const glm::vec3& v) {
  return {v.x, v.y};
}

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
  if (n == 3) {
    triangles.push_back(begin);
    triangles.push_back(begin + 1);
    triangles.push_back(begin + 2);
    return;
  }

  removed.assign(n, 0);
  int remaining = n;
  int a = begin;
  int b = begin + 1;
  int c = begin + 2;
  for (int attempt = 0; attempt < 3 * n + 1; ++attempt) {
    const glm::vec2 A = Xy(vertices[a]);
    const glm::vec2 B = Xy(vertices[b]);
    const glm::vec2 C = Xy(vertices[c]);
    if (!TriangleIsClockwise(A, B, C)) {
      a = b;
    } else {
      bool isEar = true;
      for (int i = begin; i < end; ++i) {
        if (i == a || i == b || i == c || removed[i - begin]) continue;
        if (TriangleContainsPoint(A, B, C, Xy(vertices[i]))) {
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
  return (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) <= 0.0f;
}

bool Triangulate::TriangleContainsPoint(glm::vec2 A, glm::vec2 B, glm::vec2 C, glm::vec2 P) {
  const float d1 = (A.x - C.x) * (P.y - C.y) - (A.y - C.y) * (P.x - C.x);
  const float d2 = (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x);
  const float d3 = (C.x - B.x) * (P.y - B.y) - (C.y - B.y) * (P.x - B.x);
  return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

}  // namespace tulvane::brindle
