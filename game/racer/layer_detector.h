#pragma once
// Detectors that answer, once a physics step, whether something on given
// layers is there, and what.

#include <vector>

#include "platform/core/world.h"

namespace tulvane::brindle {

class ILayerDetector {
 public:
  virtual ~ILayerDetector() = default;
  virtual bool IsDetecting() const = 0;
  virtual plat::Object* DetectedObject() const = 0;
  virtual int DetectedLayer() const = 0;
  virtual int Layer() const = 0;
};

// Stores what a detector found; the base itself never changes it.
class LayerDetector : public plat::Component, public ILayerDetector {
  PLAT_COMPONENT(LayerDetector, plat::Component)
 public:
  bool IsDetecting() const override { return isDetecting_; }
  virtual void SetIsDetecting(bool v) { isDetecting_ = v; }
  plat::Object* DetectedObject() const override { return detectedObject_.Get(); }
  virtual void SetDetectedObject(plat::Object* o) { detectedObject_ = o; }
  int DetectedLayer() const override { return detectedLayer_; }
  virtual void SetDetectedLayer(int l) { detectedLayer_ = l; }
  int Layer() const override { return layerMask_; }
  virtual void SetLayer(int mask) { layerMask_ = mask; }

 private:
  bool isDetecting_ = false;
  plat::Ref<plat::Object> detectedObject_;
  int detectedLayer_ = 0;
  int layerMask_ = 0;
};

// Casts one ray each physics step; after it stops hitting, the last hit's
// object and layer are kept.
class RaycastLayerDetector : public LayerDetector {
  PLAT_COMPONENT(RaycastLayerDetector, LayerDetector)
 public:
  plat::Vec3 direction{0, -1, 0};
  float distance = plat::kInfinity;
  int layer = 0;
  static void Declare(plat::TypeBuilder<RaycastLayerDetector>& t);

  int Layer() const override { return layer; }
  void SetLayer(int mask) override { layer = mask; }
  void FixedUpdate() override;
};

// Detecting when every member is (an AND in list order). An empty list
// detects nothing.
class CompositeLayerDetector : public LayerDetector {
  PLAT_COMPONENT(CompositeLayerDetector, LayerDetector)
 public:
  std::vector<plat::Ref<LayerDetector>> detectors;
  static void Declare(plat::TypeBuilder<CompositeLayerDetector>& t);
  void FixedUpdate() override;
};

}  // namespace tulvane::brindle
