#include "game/curl/curl_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/error.h"
#include "platform/core/math.h"

namespace tulvane::brindle {

namespace {
// Ring-space points and U coordinates of the four slots: outer then inner
// surface, each at width edge 0 and at width edge `width`.
struct Slot {
  float x;  // times width
  float y;  // times thickness
  float u;
};
constexpr Slot kSlots[kVerticesPerRing] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 1, 1}};
}  // namespace

CurlGeometry::CurlGeometry(std::shared_ptr<const CurlMeshGeneratorSettings> settings,
                           CurlGeometryHost* host)
    : settings_(std::move(settings)), host_(host) {}

void CurlGeometry::SetSettings(std::shared_ptr<const CurlMeshGeneratorSettings> settings) {
  settings_ = std::move(settings);
}

const CurlMeshGeneratorSettings& CurlGeometry::Settings() const {
  if (!settings_) throw plat::Error("curl geometry: no CurlMeshGeneratorSettings set");
  return *settings_;
}

void CurlGeometry::SetTheta(float theta) {
  // Never more rings than a curl may have.
  if (settings_ && theta > MaxTheta()) theta = MaxTheta();
  theta_ = theta;
}

float CurlGeometry::MaxTheta() const {
  return Settings().AngleBetweenSegments() * static_cast<float>(kMaxRings - 1);
}

float CurlGeometry::GetRadius(float theta) const {
  return Settings().RadiusOffset() + Settings().RadiusDividedByTheta() * theta;
}

float CurlGeometry::GetThetaFromVertexCount(int vertexCount) const {
  return Settings().AngleBetweenSegments() * static_cast<float>(vertexCount / 4 - 1);
}

int CurlGeometry::GetVertexCountFromTheta(float theta) const {
  return 4 * static_cast<int>(std::ceil(theta / Settings().AngleBetweenSegments())) + 4;
}

float CurlGeometry::GetNextMeshTheta() const {
  float t = GetThetaFromVertexCount(VerticesCount());
  return meshTheta_ < t ? t : t + Settings().AngleBetweenSegments();
}

void CurlGeometry::RotateLastRingToTheta(float ringTheta) {
  // With no ring there is nothing to place; writing "the last four" would
  // run before the start of the arrays.
  if (vertices_.size() < kVerticesPerRing) return;
  const CurlMeshGeneratorSettings& s = Settings();
  const plat::Quat q = plat::Euler(s.RotationAxis() * ringTheta);
  const float r = GetRadius(ringTheta);
  const float v = r * r * s.UVMultiplierY();
  const std::size_t first = vertices_.size() - kVerticesPerRing;
  for (std::uint32_t i = 0; i < kVerticesPerRing; ++i) {
    const glm::vec3 p(kSlots[i].x * s.Width(), kSlots[i].y * s.Thickness(), 0);
    vertices_[first + i] = q * (p - plat::axis::kUp * r);
    uv_[first + i] = glm::vec2(kSlots[i].u, v);
  }
  NoteRingWritten(static_cast<std::uint32_t>(first / kVerticesPerRing));
  UpdateMesh();
}

void CurlGeometry::UpdateMesh() {
  if (!host_ || !host_->UploadMesh(*this, PendingChange())) return;
  uploadedRings_ = static_cast<std::uint32_t>(RingCount());
  firstChangedRing_ = uploadedRings_;
  meshTheta_ = theta_;
}

namespace {
// Ring 0 with the start cap, made aside so that a failure leaves the curl as
// it was.
void FirstRing(std::vector<glm::vec3>& vertices, std::vector<glm::vec2>& uv,
               std::vector<std::uint32_t>& triangles) {
  std::vector<glm::vec3> v(kVerticesPerRing, glm::vec3(0));
  std::vector<glm::vec2> u(kVerticesPerRing, glm::vec2(0));
  std::vector<std::uint32_t> t = {0, 3, 1, 0, 2, 3};
  vertices.swap(v);
  uv.swap(u);
  triangles.swap(t);
}

// Capacity for `need` elements, growing geometrically as push_back would;
// a failure leaves the vector as it was.
template <class T>
void Room(std::vector<T>& v, std::size_t need) {
  if (v.capacity() < need) v.reserve(std::max(need, 2 * v.capacity()));
}
}  // namespace

void CurlGeometry::CreateMesh() {
  FirstRing(vertices_, uv_, triangles_);
  // Whatever was there before, ring 0 is new.
  firstChangedRing_ = 0;
  RotateLastRingToTheta(theta_);
}

void CurlGeometry::IncreaseSpiral() {
  if (vertices_.size() < kVerticesPerRing) {
    // The joining faces need a previous ring; the first ring gets the cap.
    FirstRing(vertices_, uv_, triangles_);
    firstChangedRing_ = 0;
    return;
  }
  const auto n = static_cast<std::uint32_t>(vertices_.size());
  // All the room first: once it is there nothing below can fail, so a
  // failure leaves the three arrays as they were, of matching lengths.
  Room(vertices_, n + kVerticesPerRing);
  Room(uv_, n + kVerticesPerRing);
  Room(triangles_, triangles_.size() + kIndicesPerRing);
  vertices_.resize(n + kVerticesPerRing, glm::vec3(0));
  uv_.resize(n + kVerticesPerRing, glm::vec2(0));
  // clang-format off
  const std::uint32_t faces[kIndicesPerRing] = {
      n, n - 3, n + 1,  n, n - 4, n - 3,      // outer face (slots 0 and 1)
      n + 2, n + 3, n - 1,  n + 2, n - 1, n - 2,  // inner face (slots 2 and 3)
      n - 2, n, n + 2,  n - 2, n - 4, n,      // side at width edge 0 (slots 0 and 2)
      n + 1, n - 1, n + 3,  n + 1, n - 3, n - 1};  // side at width edge `width`
  // clang-format on
  triangles_.insert(triangles_.end(), std::begin(faces), std::end(faces));
}

void CurlGeometry::DecreaseSpiral() {
  if (vertices_.size() < 5) {
    // Never leave a ring without the cap: a lone ring goes entirely.
    ResetSpiral();
    return;
  }
  vertices_.resize(vertices_.size() - kVerticesPerRing);
  uv_.resize(uv_.size() - kVerticesPerRing);
  triangles_.resize(triangles_.size() - kIndicesPerRing);
  NoteRingCountChanged();
}

void CurlGeometry::ModifyAndAddVertices() {
  if (!(theta_ > meshTheta_)) return;
  float t;
  do {
    t = std::min(GetNextMeshTheta(), theta_);
    if (VerticesCount() < GetVertexCountFromTheta(t)) IncreaseSpiral();
    RotateLastRingToTheta(t);
    if (host_) host_->AdjustObjectTransform();
    meshTheta_ = t;
  } while (t < theta_);
}

void CurlGeometry::ModifyAndRemoveVertices() {
  const int n = GetVertexCountFromTheta(theta_);
  while (VerticesCount() > n) DecreaseSpiral();
  RotateLastRingToTheta(theta_);
  meshTheta_ = theta_;
  if (host_) host_->AdjustObjectTransform();
}

void CurlGeometry::ResetSpiral() {
  vertices_.clear();
  uv_.clear();
  triangles_.clear();
  NoteRingCountChanged();
  theta_ = 0;
  UpdateMesh();
  if (host_) host_->WhenSpiralReset();
}

bool CurlGeometry::Adopt(const std::vector<glm::vec3>& vertices, const std::vector<glm::vec2>& uv,
                         const std::vector<std::uint32_t>& triangles) {
  auto rings = static_cast<std::uint32_t>(vertices.size() / kVerticesPerRing);
  if (rings == 0 || rings > kMaxRings || vertices.size() != VertexCountFor(rings) ||
      uv.size() != vertices.size() || triangles.size() != IndexCountFor(rings))
    return false;
  for (std::uint32_t i : triangles)
    if (i >= vertices.size()) return false;
  vertices_ = vertices;
  uv_ = uv;
  triangles_ = triangles;
  meshTheta_ = theta_;
  uploadedRings_ = rings;
  firstChangedRing_ = rings;
  return true;
}

CurlRingChange CurlGeometry::PendingChange() const {
  return {uploadedRings_, static_cast<std::uint32_t>(RingCount()), firstChangedRing_};
}

void CurlGeometry::NoteRingCountChanged() {
  firstChangedRing_ = std::min(firstChangedRing_, static_cast<std::uint32_t>(RingCount()));
}

void CurlGeometry::NoteRingWritten(std::uint32_t ring) {
  firstChangedRing_ = std::min(firstChangedRing_, ring);
}

}  // namespace tulvane::brindle
