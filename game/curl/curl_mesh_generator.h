#pragma once
// The curl: winds and unwinds on command, keeps the band's free end on the
// ground at its mount while the roll turns, fits its capsule to the drawn
// roll, and removes itself after a delay once thrown.

#include <memory>

#include "game/curl/curl_geometry.h"
#include "game/curl/curl_mesh_generator_settings.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace tulvane::brindle {

class CurlMeshGenerator : public plat::Component, public CurlGeometryHost {
  PLAT_COMPONENT(CurlMeshGenerator, plat::Component)
 public:
  std::shared_ptr<CurlMeshGeneratorSettings> curlMeshGeneratorSettings;
  bool isIncreasing = true;
  std::shared_ptr<plat::Mesh> mesh;
  plat::Ref<plat::CapsuleCollider> capsuleCollider;
  plat::Ref<plat::MeshRenderer> meshRenderer;
  plat::Vec3 localPosition{0};
  plat::Quat startingRotation{1, 0, 0, 0};
  bool IsThrown = false;
  // Who threw it, so that it does not hit its own thrower.
  plat::Ref<plat::Object> thrower;
  // A thrown curl slower than this for restSeconds lies still and hits nobody.
  float restSpeed = 0.5f;
  float restSeconds = 0.25f;

  static void Declare(plat::TypeBuilder<CurlMeshGenerator>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void Increase();
  void Decrease();
  bool IsRunning() const { return isRunning_; }
  void SetIsRunning(bool running) { isRunning_ = running; }
  bool IsIncreasing() const { return isIncreasing; }
  void SetIsIncreasing(bool increasing);
  bool IsEmpty() const { return geometry_.IsEmpty(); }
  int VerticesCount() const { return geometry_.VerticesCount(); }
  int TrianglesCount() const { return geometry_.TrianglesCount(); }
  // The pose Start derives from the authored transform, as a dump holds it.
  // Values other than the defaults mean the curl was placed already (a
  // reloaded dump): Start then keeps the transform as it is.
  plat::Vec3 LocalPositionValue() const { return localPosition; }
  void SetLocalPositionValue(plat::Vec3 p);
  plat::Quat StartingRotationValue() const { return startingRotation; }
  void SetStartingRotationValue(plat::Quat q);
  float Theta() const { return geometry_.Theta(); }
  void SetTheta(float t) { geometry_.SetTheta(t); }
  float MeshTheta() const { return geometry_.MeshTheta(); }
  // Time scale x scaled frame time x winding speed: the scale counts twice.
  float DeltaTimeMultiplier() const;

  void ResetSpiral();
  void DestroyWithDelay(float seconds);
  void UpdateMesh() { geometry_.UpdateMesh(); }
  void AdjustObjectTransform() override;
  void AdjustCapsuleColliderCenterAndRadius();

  const CurlGeometry& Geometry() const { return geometry_; }
  const CurlMeshGeneratorSettings& Settings() const;

  // Geometry host.
  bool UploadMesh(const CurlGeometry& geometry, const CurlRingChange& change) override;
  void WhenSpiralReset() override;

 protected:
  virtual void WhenIncrease();
  virtual void WhenDecrease();

 private:
  bool placed_ = false;  // the pose came from a file (see SetLocalPositionValue)
  plat::Routine DestroyWithDelayRoutine(float seconds);
  void BindSettings();
  CurlGeometry geometry_;
  bool isRunning_ = false;
  float slowFor_ = 0;
};

}  // namespace tulvane::brindle
