#pragma once
// The curl's mesh mathematics: a band of constant width and thickness wound
// into an Archimedean spiral around the local X axis, kept as rings of four
// vertices, one ring per `AngleBetweenSegments` degrees of winding. The mesh
// grows and shrinks by exactly one ring at a time; what it shows is
// uploaded through a host (the curl component), told each time which rings
// changed since the last upload.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "game/curl/curl_mesh_generator_settings.h"
#include "game/curl/curl_ring_change.h"

namespace tulvane::brindle {

class CurlGeometry;

// What the geometry asks of the object that shows it.
class CurlGeometryHost {
 public:
  virtual ~CurlGeometryHost() = default;
  // Shows the arrays on the mesh; `change` says which rings differ from the
  // previous successful upload. Returns false while there is no mesh yet, in
  // which case nothing counts as uploaded.
  virtual bool UploadMesh(const CurlGeometry& geometry, const CurlRingChange& change) = 0;
  // Re-places the curl object after its last ring moved.
  virtual void AdjustObjectTransform() {}
  // Called at the end of ResetSpiral, after the empty mesh was uploaded.
  virtual void WhenSpiralReset() {}
};

class CurlGeometry {
 public:
  // Rings a curl may have: 400,000 vertices, a few megabytes.
  static constexpr std::uint32_t kMaxRings = 100000;

  CurlGeometry() = default;
  explicit CurlGeometry(std::shared_ptr<const CurlMeshGeneratorSettings> settings,
                        CurlGeometryHost* host = nullptr);

  void SetSettings(std::shared_ptr<const CurlMeshGeneratorSettings> settings);
  // Throws plat::Error when none is set.
  const CurlMeshGeneratorSettings& Settings() const;
  // Without a host nothing is ever uploaded (the curl has no mesh yet).
  void SetHost(CurlGeometryHost* host) { host_ = host; }

  // The angle the curl is driven to, and the angle the mesh shows.
  float Theta() const { return theta_; }
  // Held to at most MaxTheta() once settings are set.
  void SetTheta(float theta);
  // The angle of the last ring a curl may have.
  float MaxTheta() const;
  float MeshTheta() const { return meshTheta_; }

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<glm::vec2>& Uv() const { return uv_; }
  const std::vector<std::uint32_t>& Triangles() const { return triangles_; }

  int VerticesCount() const { return static_cast<int>(vertices_.size()); }
  int TrianglesCount() const { return static_cast<int>(triangles_.size()); }
  int RingCount() const { return VerticesCount() / static_cast<int>(kVerticesPerRing); }
  bool IsEmpty() const { return vertices_.empty(); }

  // Ring slot functions.
  float GetRadius(float theta) const;
  float GetThetaFromVertexCount(int vertexCount) const;
  int GetVertexCountFromTheta(float theta) const;
  float GetNextMeshTheta() const;

  // Places the last ring at `ringTheta` and uploads. Nothing when empty.
  void RotateLastRingToTheta(float ringTheta);
  // Uploads through the host; on success `MeshTheta` becomes `Theta`.
  void UpdateMesh();
  // One ring, at `Theta`, with the start cap.
  void CreateMesh();
  // Appends a ring (not yet placed) and the eight triangles joining it to
  // the ring before. On an empty curl it lays ring 0 with the cap instead.
  void IncreaseSpiral();
  // Drops the last ring; a curl of one ring or none is reset instead.
  void DecreaseSpiral();
  // Grows towards `Theta`, placing and uploading once per pass.
  void ModifyAndAddVertices();
  // Shrinks to `Theta` and places the last ring there.
  void ModifyAndRemoveVertices();
  // Empties the curl, sets `Theta` to 0, uploads, then tells the host.
  void ResetSpiral();

  // Takes rings a mesh already shows (a reloaded dump's curl) as the curl
  // wound to `Theta`; false, and nothing changed, when they are not whole
  // rings with their triangles.
  bool Adopt(const std::vector<glm::vec3>& vertices, const std::vector<glm::vec2>& uv,
             const std::vector<std::uint32_t>& triangles);
  // The change the next upload will report.
  CurlRingChange PendingChange() const;

 private:
  void NoteRingCountChanged();
  void NoteRingWritten(std::uint32_t ring);

  std::shared_ptr<const CurlMeshGeneratorSettings> settings_;
  CurlGeometryHost* host_ = nullptr;
  float theta_ = 0;
  float meshTheta_ = 0;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec2> uv_;
  std::vector<std::uint32_t> triangles_;
  // Since the last successful upload: the ring count it showed, and the
  // lowest ring index written or dropped since.
  std::uint32_t uploadedRings_ = 0;
  std::uint32_t firstChangedRing_ = 0;
};

}  // namespace tulvane::brindle
