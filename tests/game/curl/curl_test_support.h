#pragma once
// Shared pieces of the curl tests: settings with an authored band, a host
// that records every upload and keeps a mirror mesh edited only by the
// reported ring ranges, and the component's winding and unwinding calls.

#include <cmath>
#include <memory>
#include <vector>

#include "game/curl/curl_geometry.h"

namespace curl_test {

using namespace tulvane::brindle;

class BandSettings : public CurlMeshGeneratorSettings {
 public:
  BandSettings(float w = 0.8f, float th = 0.04f) {
    width = w;
    thickness = th;
  }
  void SetSpacing(float degrees) { angleBetweenSegments = degrees; }
};

struct Upload {
  CurlRingChange change;
  int vertices = 0;
  float theta = 0;
};

// Applies each upload as range edits only, as a mesh would.
class RecordingHost : public CurlGeometryHost {
 public:
  bool hasMesh = true;
  std::vector<Upload> uploads;
  int adjusts = 0;
  int resets = 0;
  std::vector<glm::vec3> mirrorVertices;
  std::vector<glm::vec2> mirrorUv;
  std::vector<std::uint32_t> mirrorTriangles;

  bool UploadMesh(const CurlGeometry& g, const CurlRingChange& c) override {
    if (!hasMesh) return false;
    uploads.push_back({c, g.VerticesCount(), g.Theta()});
    const std::uint32_t kept = std::min(c.oldRingCount, c.newRingCount);
    mirrorVertices.resize(VertexCountFor(c.newRingCount));
    mirrorUv.resize(VertexCountFor(c.newRingCount));
    mirrorTriangles.resize(IndexCountFor(c.newRingCount));
    const RingRange w = c.Written();
    for (std::uint32_t i = VertexCountFor(w.begin); i < VertexCountFor(w.end); ++i) {
      mirrorVertices[i] = g.Vertices()[i];
      mirrorUv[i] = g.Uv()[i];
    }
    for (std::uint32_t i = IndexCountFor(kept); i < IndexCountFor(c.newRingCount); ++i) {
      mirrorTriangles[i] = g.Triangles()[i];
    }
    return true;
  }
  void AdjustObjectTransform() override { ++adjusts; }
  void WhenSpiralReset() override { ++resets; }

  int UploadsSince(std::size_t mark) const { return static_cast<int>(uploads.size() - mark); }
};

// One frame of the component: winding creates the mesh while the curl holds
// less than a ring, unwinding to 0 empties it.
inline void WindTo(CurlGeometry& g, float theta) {
  g.SetTheta(theta);
  if (g.VerticesCount() <= 3) {
    g.CreateMesh();
  } else {
    g.ModifyAndAddVertices();
  }
}
inline void UnwindTo(CurlGeometry& g, float theta) {
  g.SetTheta(std::max(0.0f, theta));
  if (g.Theta() == 0) {
    g.ResetSpiral();
  } else {
    g.ModifyAndRemoveVertices();
  }
}

// The winding angle at which ring `ring` was placed, read back from its
// outer point at width edge 0: the direction gives the angle within a turn,
// the radius the number of turns.
inline float RingAngle(const CurlGeometry& g, int ring) {
  const glm::vec3 p = g.Vertices()[4 * ring];
  const CurlMeshGeneratorSettings& s = g.Settings();
  const float r = std::sqrt(p.y * p.y + p.z * p.z);
  const float fromRadius = (r - s.RadiusOffset()) / s.RadiusDividedByTheta();
  float within = std::atan2(p.z, -p.y) * 180.0f / 3.14159265f;
  if (within < 0) within += 360;
  return within + 360.0f * std::round((fromRadius - within) / 360.0f);
}

}  // namespace curl_test
