#pragma once
// Keeps the racer its virtual camera follows in view, however big the curls
// around it grow: the camera backs off along the road as the racer's own
// curl grows (its height is another extension's to keep), and every curl
// between the camera and the racer is drawn see-through until it is out of
// the way.

#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vcam/virtual_camera.h"
#include "platform/vcam/virtual_camera_extension.h"

namespace tulvane::brindle {

class CameraRacerInView : public plat::VirtualCameraExtension {
  PLAT_COMPONENT(CameraRacerInView, plat::VirtualCameraExtension)
 public:
  // A curl up to this tall needs no room.
  float freeCurlHeight = 1.2f;
  // Extra distance per unit of curl height beyond that, up to maxPullBack.
  float pullBackPerHeight = 2.5f;
  float maxPullBack = 12;
  // Seconds to close about 99 % of a change in distance.
  float pullBackDamping = 0.8f;
  // The opacity of a curl in the way.
  float fadedAlpha = 0.3f;
  // Where on the racer the camera must see: this far above its origin.
  float racerCenterHeight = 0.9f;

  static void Declare(plat::TypeBuilder<CameraRacerInView>& t);
  void PostPipelineStageCallback(plat::VirtualCamera& camera, plat::CameraStage stage,
                                 plat::CameraState& state, float deltaTime) override;
  void OnDisable() override { RestoreAll(); }
  void OnDestroy() override { RestoreAll(); }

  float PullBack() const { return pullBack_; }
  // Whether this renderer is drawn see-through now.
  bool IsFaded(const plat::MeshRenderer& renderer) const;

 private:
  struct Faded {
    plat::Ref<plat::MeshRenderer> renderer;
    std::shared_ptr<plat::Material> original;
  };
  void BackOff(const plat::VirtualCamera& camera, plat::Object& racer, plat::CameraState& state,
               float deltaTime);
  void FadeCurlsInTheWay(plat::Vec3 from, plat::Vec3 to);
  std::shared_ptr<plat::Material> FadedOf(const std::shared_ptr<plat::Material>& original);
  void RestoreAll();

  float pullBack_ = 0;
  std::vector<Faded> faded_;
  // One see-through copy per material, so faded curls still draw together.
  std::vector<std::pair<std::shared_ptr<plat::Material>, std::shared_ptr<plat::Material>>> copies_;
};

}  // namespace tulvane::brindle
