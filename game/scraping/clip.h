#pragma once
// The shape a terrain subtracts from its blocks, seen from the terrain.

#include <glm/glm.hpp>
#include <polyclipping/clipper.hpp>

namespace tulvane::brindle {

// Axis-aligned bounds of a clip shape, terrain-plane units.
struct ClipBounds {
  glm::vec2 lowerPoint{0.0f, 0.0f};
  glm::vec2 upperPoint{0.0f, 0.0f};
};

class IClip {
 public:
  virtual ~IClip() = default;

  virtual ClipBounds GetBounds() const = 0;
  // A new clip polygon in terrain-plane integer coordinates.
  virtual ClipperLib::Path GetVertices() const = 0;
  // Whether the shape may overlap the square block of side `size` centred on
  // `p` (terrain-plane units).
  virtual bool CheckBlockOverlapping(glm::vec2 p, float size) const = 0;
};

}  // namespace tulvane::brindle
