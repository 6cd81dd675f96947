/*
 * Winds and unwinds a curl over time and shows it on its object. Each running update moves the
 * angle held by the geometry, which then adds, drops or re-places rings and calls back here, as
 * this component is its host, to upload changed rings and place the object. The capsule is then
 * fitted to the rendered bounds. Uploads are refused until Start has made or taken over a mesh.
 * Unwinding to angle 0 resets the curl, and the reset callback ends the run.
 */
#include "game/curl/curl_mesh_generator.h"

#include <span>

#include "platform/core/type_builder.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_filter.h"

namespace tulvane::brindle {

PLAT_REGISTER(CurlMeshGenerator);

// Setting isIncreasing also starts the curl, so a stored isRunning of false holds only if it is
// applied after isIncreasing.
void CurlMeshGenerator::Declare(plat::TypeBuilder<CurlMeshGenerator>& t) {
  t.Field("curlMeshGeneratorSettings", &CurlMeshGenerator::curlMeshGeneratorSettings)
      .Property("isIncreasing", &CurlMeshGenerator::IsIncreasing,
                &CurlMeshGenerator::SetIsIncreasing)
      .Property("theta", &CurlMeshGenerator::Theta, &CurlMeshGenerator::SetTheta)
      .Range(0, 3.6e7)
      .Property("localPosition", &CurlMeshGenerator::LocalPositionValue,
                &CurlMeshGenerator::SetLocalPositionValue)
      .Range(-1e6, 1e6)
      .Property("startingRotation", &CurlMeshGenerator::StartingRotationValue,
                &CurlMeshGenerator::SetStartingRotationValue)
      .Property("isRunning", &CurlMeshGenerator::IsRunning, &CurlMeshGenerator::SetIsRunning)
      .Field("isThrown", &CurlMeshGenerator::IsThrown);
}

const CurlMeshGeneratorSettings& CurlMeshGenerator::Settings() const {
  if (!curlMeshGeneratorSettings)
    throw plat::MissingReferenceError("CurlMeshGenerator on '" + Obj().Path() + "' has no curlMeshGeneratorSettings");
  return *curlMeshGeneratorSettings;
}

void CurlMeshGenerator::BindSettings() {
  geometry_.SetSettings(curlMeshGeneratorSettings);
  geometry_.SetHost(this);
}

// Found at creation, so a curl made this frame can be reset or fitted before
// its first frame.
void CurlMeshGenerator::Awake() {
  capsuleCollider = GetComponent<plat::CapsuleCollider>();
  meshRenderer = GetComponent<plat::MeshRenderer>();
  if (curlMeshGeneratorSettings) BindSettings();
}

void CurlMeshGenerator::SetLocalPositionValue(plat::Vec3 p) {
  localPosition = p;
  // A zero position leaves placed_ as it was. Once placed_ is set, Start skips its turn and shift,
  // which would otherwise add up on each reload.
  if (p != plat::Vec3(0)) placed_ = true;
}

void CurlMeshGenerator::SetStartingRotationValue(plat::Quat q) {
  startingRotation = q;
  if (q != plat::Quat(1, 0, 0, 0)) placed_ = true;
}

void CurlMeshGenerator::Start() {
  BindSettings();
  const auto& s = Settings();
  plat::Transform& tf = Tf();
  // Turned and moved half its width once; a reloaded curl is there already.
  if (!placed_) {
    // The turn comes before startingRotation is read, because AdjustObjectTransform builds later
    // poses on the turned rotation. With x 5 and width 2 the object moves to x 4.
    tf.SetLocalEulerAngles(tf.LocalEulerAngles() + s.StartingEulerAngles());
    startingRotation = tf.LocalRotation();
    plat::Vec3 p = tf.LocalPosition();
    localPosition = {p.x - s.Width() * 0.5f, p.y, 0};
    tf.SetLocalPosition(localPosition);
  }
  auto* filter = GetComponent<plat::MeshFilter>();
  if (!filter) filter = Obj().AddComponent<plat::MeshFilter>();
  // A reloaded curl goes on with the rings its mesh was written with.
  std::shared_ptr<plat::Mesh> shown = filter->mesh;
  // A mesh with a path is not taken over, since the curl writes its rings into the mesh it holds.
  // If Adopt refuses, the geometry is unchanged and a new mesh is used.
  if (placed_ && shown && shown->Path().empty() && geometry_.Theta() > 0 &&
      geometry_.Adopt(shown->Vertices(), shown->UVs(), shown->Triangles())) {
    mesh = shown;
  } else {
    mesh = plat::Mesh::Create("Curl");
  }
  mesh->MarkDynamic();
  filter->mesh = mesh;
  if (!capsuleCollider) capsuleCollider = GetComponent<plat::CapsuleCollider>();
  if (!meshRenderer) meshRenderer = GetComponent<plat::MeshRenderer>();
}

void CurlMeshGenerator::Increase() {
  isRunning_ = true;
  isIncreasing = true;
}

void CurlMeshGenerator::Decrease() {
  isRunning_ = true;
  isIncreasing = false;
}

void CurlMeshGenerator::SetIsIncreasing(bool v) {
  isIncreasing = v;
  isRunning_ = true;
}

float CurlMeshGenerator::DeltaTimeMultiplier() const {
  return plat::Time::TimeScale() * plat::Time::DeltaTime() * Settings().ThetaChangeSpeed();
}

void CurlMeshGenerator::Update() {
  if (!isRunning_) return;
  float d = DeltaTimeMultiplier();
  float theta = geometry_.Theta();
  if (isIncreasing) {
    geometry_.SetTheta(theta + d);
    WhenIncrease();
  } else {
    // Held at 0: from angle 4, with d 3 and a ratio of 2, 4 - 6 gives 0, and WhenDecrease then
    // resets.
    geometry_.SetTheta(std::max(0.0f, theta - d * Settings().UnrollSpeedRatio()));
    WhenDecrease();
  }
}

// A thrown curl that has come to rest (lying on the road or anywhere) is no
// longer a missile: left as it is it would fell any racer walking into it.
void CurlMeshGenerator::FixedUpdate() {
  if (!IsThrown) return;
  auto* rb = GetComponent<plat::RigidBody>();
  if (!rb || rb->IsKinematic()) return;
  // The slow time must be unbroken, as one faster step clears it. With restSeconds 0.5 and steps
  // of 0.25, the second slow step in a row ends the throw.
  if (glm::length(rb->Velocity()) < restSpeed) {
    slowFor_ += plat::Time::DeltaTime();
    if (slowFor_ >= restSeconds) IsThrown = false;
  } else {
    slowFor_ = 0;
  }
}

void CurlMeshGenerator::WhenIncrease() {
  // Fewer than four vertices means no ring yet. CreateMesh lays one at the current angle; the
  // capsule is first fitted on a later growing update.
  if (geometry_.VerticesCount() <= 3) {
    geometry_.CreateMesh();
    return;
  }
  geometry_.ModifyAndAddVertices();
  AdjustCapsuleColliderCenterAndRadius();
}

void CurlMeshGenerator::WhenDecrease() {
  if (plat::Approximately(geometry_.Theta(), 0)) {
    ResetSpiral();
    return;
  }
  geometry_.ModifyAndRemoveVertices();
  AdjustCapsuleColliderCenterAndRadius();
}

// May run before Start, so it binds first: without the host, WhenSpiralReset would not be called.
// Without settings the rings and angle stay, because fitting the capsule would throw.
void CurlMeshGenerator::ResetSpiral() {
  if (!curlMeshGeneratorSettings) {
    isRunning_ = false;
    return;
  }
  BindSettings();
  geometry_.ResetSpiral();
}

void CurlMeshGenerator::WhenSpiralReset() {
  AdjustCapsuleColliderCenterAndRadius();
  isRunning_ = false;
}

void CurlMeshGenerator::AdjustObjectTransform() {
  const auto& s = Settings();
  float theta = geometry_.Theta();
  float r = geometry_.GetRadius(theta);
  // The spin undoes the last ring's turn and the lift by r undoes its radius, so the free end
  // stays put while the roll moves. The pose is computed from the stored start values, so errors
  // do not build up over frames.
  plat::Quat spin = plat::Euler(-theta * s.RotationAxis());
  plat::Mat4 m = glm::mat4_cast(startingRotation) * glm::translate(plat::Mat4(1), plat::axis::kUp * r) *
                 glm::mat4_cast(spin);
  Tf().SetLocalPosition(plat::Vec3(m * plat::Vec4(localPosition, 1)));
  Tf().SetLocalRotation(startingRotation * spin);
}

void CurlMeshGenerator::AdjustCapsuleColliderCenterAndRadius() {
  plat::CapsuleCollider* cap = capsuleCollider.Get();
  plat::MeshRenderer* renderer = meshRenderer.Get();
  if (!cap || !renderer) return;  // not there yet: a fresh curl fits later
  plat::Bounds b = renderer->WorldBounds();
  plat::Vec3 c = Tf().InverseTransformPoint(b.center);
  cap->SetCenter({cap->Center().x, c.y, c.z});
  // Half extents of 0.4 and 0.6 give radius 0.5; with width 1 the height is 2, so the straight
  // part of the capsule spans the band's width.
  float radius = (b.extents.y + b.extents.z) * 0.5f;
  cap->SetRadius(radius);
  cap->SetHeight(2 * radius + Settings().Width());
}

bool CurlMeshGenerator::UploadMesh(const CurlGeometry& g, const CurlRingChange& change) {
  if (!mesh) return false;
  const auto& v = g.Vertices();
  const auto& uv = g.Uv();
  const auto& tri = g.Triangles();
  std::uint32_t oldRings = change.oldRingCount, newRings = change.newRingCount;
  // The partial updates below count from the previous upload, so they fit only a mesh that still
  // has exactly those counts.
  if (mesh->VertexCount() != VertexCountFor(oldRings) || mesh->IndexCount() != IndexCountFor(oldRings)) {
    // The mesh was changed elsewhere: show the whole curl again.
    mesh->Clear();
    mesh->SetVertices(v);
    mesh->SetTriangles(tri);
    mesh->SetUVs(uv);
    mesh->RecalculateNormals();
    return true;
  }
  // Trimming comes first so that the later writes meet only rings that remain. Going from 10 rings
  // to 8 removes 8 vertices and 48 indices.
  if (newRings < oldRings)
    mesh->RemoveLast(VertexCountFor(oldRings) - VertexCountFor(newRings), IndexCountFor(oldRings) - IndexCountFor(newRings));
  RingRange rewritten = change.Rewritten();
  if (!rewritten.Empty()) {
    std::uint32_t first = VertexCountFor(rewritten.begin), count = VertexCountFor(rewritten.Count());
    mesh->SetVertexRange(first, std::span(v).subspan(first, count), std::span(uv).subspan(first, count));
  }
  // Going from 3 rings to 5 appends vertices 12 to 19. Their faces also index ring 2, which the
  // mesh already holds.
  if (newRings > oldRings) {
    std::uint32_t first = VertexCountFor(oldRings), count = VertexCountFor(newRings) - first;
    std::uint32_t i0 = IndexCountFor(oldRings), ni = IndexCountFor(newRings) - i0;
    mesh->AppendVertices(std::span(v).subspan(first, count), std::span(uv).subspan(first, count),
                         std::span(tri).subspan(i0, ni));
  }
  return true;
}

void CurlMeshGenerator::DestroyWithDelay(float seconds) {
  StartRoutine("DestroyWithDelayRoutine", DestroyWithDelayRoutine(seconds));
}

// Destroys the whole object, not just this component.
plat::Routine CurlMeshGenerator::DestroyWithDelayRoutine(float seconds) {
  co_await plat::WaitForSeconds{seconds};
  GetWorld().Destroy(&Obj());
}

}  // namespace tulvane::brindle
