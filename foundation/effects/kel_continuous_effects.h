#pragma once
// Small effects that run for as long as their object lives: a canvas group
// that fades out and in again and again, an object turned each frame, a
// blob-light projector spun about its forward direction.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"

namespace plat {
class CanvasGroup;
}

namespace tulvane {

class KelContinuousCanvasGroupFadeInOutEffect : public plat::Component {
  PLAT_COMPONENT(KelContinuousCanvasGroupFadeInOutEffect, plat::Component)
 public:
  float fadeInDuration = 0.5f;
  float fadeOutDuration = 0.5f;
  plat::Ref<plat::CanvasGroup> canvasGroup;
  plat::Sequence fadeSequence;

  static void Declare(plat::TypeBuilder<KelContinuousCanvasGroupFadeInOutEffect>& t);

  // The set group, else the first on this object (kept once found).
  plat::CanvasGroup* CanvasGroup();
  void Start() override { StartEffect(); }
  void OnDestroy() override;

  virtual void StartEffect();
  virtual void RestartEffect();
  virtual void StopEffect();
};

// Turns by `angle` degrees about `axis` in its own space every frame (a
// frame-rate dependent speed, as authored).
class KelContinuousRotater : public plat::Component {
  PLAT_COMPONENT(KelContinuousRotater, plat::Component)
 public:
  float angle = 5;
  plat::Vec3 axis{0, 0, 1};

  static void Declare(plat::TypeBuilderFor<KelContinuousRotater> auto& t) {
    t.Field("angle", &KelContinuousRotater::angle)
        .Range(-36000, 36000)
        .Field("axis", &KelContinuousRotater::axis)
        .Range(-1, 1);
  }
  float Angle() const { return angle; }
  void SetAngle(float a) { angle = a; }
  plat::Vec3 Axis() const { return axis; }
  void SetAxis(plat::Vec3 a) { axis = a; }
  void Update() override;
};

// Spins about its own forward direction at `Speed` degrees per second.
class KelContinuousBlobLightProjector : public plat::Component {
  PLAT_COMPONENT(KelContinuousBlobLightProjector, plat::Component)
 public:
  float speed = 10;

  static void Declare(plat::TypeBuilderFor<KelContinuousBlobLightProjector> auto& t) {
    t.Field("speed", &KelContinuousBlobLightProjector::speed).Range(-10000, 10000);
  }
  virtual float Speed() const { return speed; }
  void Update() override;
};

// An empty base for components that mark an area of a scene.
class KelAreaBase : public plat::Component {
  PLAT_COMPONENT(KelAreaBase, plat::Component)
 public:
  static void Declare(plat::TypeBuilderFor<KelAreaBase> auto&) {}

 protected:
  KelAreaBase() = default;
};

}  // namespace tulvane
