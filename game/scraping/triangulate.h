#pragma once
// Ear clipping of one contour of a block's top face. The contour is expected
// clockwise in XY (Y up); a contour that cannot be finished keeps the
// triangles found before the attempts ran out.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace tulvane::brindle {

class Triangulate {
 public:
  // Triangulates vertices[begin] .. vertices[end - 1] (X and Y are used) and
  // appends vertex indices to triangles.
  static void Execute(const std::vector<glm::vec3>& vertices, int begin, int end,
                      std::vector<uint32_t>& triangles);
  // The same with the caller's working flags, reused from call to call.
  static void Execute(const std::vector<glm::vec3>& vertices, int begin, int end,
                      std::vector<uint32_t>& triangles, std::vector<char>& removed);
  // True for clockwise and for collinear triples.
  static bool TriangleIsClockwise(glm::vec2 A, glm::vec2 B, glm::vec2 C);
  // Strictly inside; a point on an edge is not inside.
  static bool TriangleContainsPoint(glm::vec2 A, glm::vec2 B, glm::vec2 C, glm::vec2 P);
};

}  // namespace tulvane::brindle
