#pragma once
// Turns a drawn 2D polyline into a solid mesh: runs of nearly collinear
// points become one straight piece, and each piece a thin box 0.1 units wide
// on the left of the line, from z = 0.75 at the back to an uneven front near
// z = 1. The mesh goes to the subscribers of OnMeshGenerated with the line's
// rightmost x; without subscribers it is dropped.
//
// Pieces break where the direction from the piece's start to the next point
// turns by kPieceBreakDegrees or more (the angle of a slope step of 0.1 at the
// horizontal) against the piece's first stretch. It is judged by angle rather
// than by slope, so vertical lines and repeated points are handled like any
// other; repeated points add nothing. The mesh carries normals and texture
// coordinates: u is the distance along the line, v is 0 on the line and 1 on
// its offset side, so it draws lit and textured.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/error.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace plat {
class Mesh;
}

namespace tulvane::drawing {

class KelMeshGeneratorMeshData {
 public:
  std::shared_ptr<plat::Mesh> Mesh;
  float RightMostPoint = 0;
};

class KelMeshGenerator : public plat::Component {
  PLAT_COMPONENT(KelMeshGenerator, plat::Component)
 public:
  static constexpr float kPieceBreakDegrees = 5.7105931f;  // atan(0.1)
  static constexpr int kVerticesPerPiece = 8;
  static constexpr int kIndicesPerPiece = 36;

  plat::Event<const KelMeshGeneratorMeshData&> OnMeshGenerated;

  // At least 2 points, not all in one spot; otherwise an argument error,
  // with no mesh and no event.
  virtual void Generate(const std::vector<plat::Vec2>& points);
  // The mesh Generate would hand out; the same checks.
  static std::shared_ptr<plat::Mesh> BuildMesh(const std::vector<plat::Vec2>& points);

  // dy / dx: infinite for a vertical line, not a number for one point.
  static float GetSlope(plat::Vec2 p1, plat::Vec2 p2);
  // The point 0.1 units to the left of p1, looking from p1 to p2; p1 itself
  // when the two coincide.
  static plat::Vec2 GetNormal(plat::Vec2 p1, plat::Vec2 p2);
};

// Raised for too few points.
class KelArgumentError : public plat::Error {
 public:
  using plat::Error::Error;
};

}  // namespace tulvane::drawing
