#pragma once
// Sits on the object of a real camera and places it, after the late
// updates, where the live virtual camera says.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace plat {

class VirtualCamera;

class VirtualCameraBrain : public Component {
  PLAT_COMPONENT(VirtualCameraBrain, Component)
 public:
  void Awake() override;
  void OnDestroy() override;

  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsLive(const VirtualCamera& camera) const;
  // Picks the live camera, runs its pipeline and moves this object.
  void UpdateCamera(float deltaTime);

 private:
  Ref<VirtualCamera> live_;
};

// Keeps the virtual cameras and brains of a world and drives the brains
// once a frame, after every late update.
class VirtualCameraSystem : public System {
 public:
  static VirtualCameraSystem& Get();
  int Order() const override { return 50; }
  void LateUpdate() override;
  bool IsLive(const VirtualCamera& camera) const;
  // The enabled virtual camera of highest priority, or null.
  VirtualCamera* Highest() const;

  std::vector<VirtualCamera*> cameras;
  std::vector<VirtualCameraBrain*> brains;
  std::uint64_t nextActivation = 1;
};

}  // namespace plat
