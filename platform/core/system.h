#pragma once
// Engine systems (physics, animation, tweens, cameras, drawing) hook into
// the frame at fixed points around the component phases.

namespace plat {

class World;

class System {
 public:
  virtual ~System() = default;
  // Lower runs first within each hook.
  virtual int Order() const { return 0; }
  // After the components' physics-step callbacks, once per fixed step.
  virtual void FixedStep(float /*dt*/) {}
  // Before the delayed calls and the frame updates.
  virtual void PreUpdate() {}
  // After the frame updates and routines: animation, tweens.
  virtual void PostUpdate() {}
  // After the late updates: cameras, renderer bounds, uploads.
  virtual void LateUpdate() {}
  // After destroyed objects were freed.
  virtual void EndFrame() {}
  virtual void OnQuit() {}
};

}  // namespace plat
