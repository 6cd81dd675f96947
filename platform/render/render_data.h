#pragma once
// The render data of a world: every live renderer, camera and light, in
// creation order, for a drawing backend to walk. Components add themselves
// when created and leave when destroyed; a backend skips the ones that are
// not active and enabled. Its late hook advances trails and particles.

#include <algorithm>
#include <vector>

#include "platform/core/system.h"

namespace plat {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

class RenderData : public System {
 public:
  RenderData();
  // The current world's, made on first use.
  static RenderData& Get();

  // After the virtual cameras: trails record the final placement of the frame.
  int Order() const override { return 100; }
  void PostUpdate() override;
  void LateUpdate() override;

  const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers_; }
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<Light*>& Lights() const { return lights_; }
  const std::vector<TrailRenderer*>& Trails() const { return trails_; }
  const std::vector<LineRenderer*>& Lines() const { return lines_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }

  template <class T>
  static void Add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void Remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }

 private:
  friend class Camera;
  friend class Light;
  friend class LineRenderer;
  friend class MeshRenderer;
  friend class ParticleSystem;
  friend class TrailRenderer;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<TrailRenderer*> trails_;
  std::vector<LineRenderer*> lines_;
  std::vector<ParticleSystem*> particles_;
};

}  // namespace plat
