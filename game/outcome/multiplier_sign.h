#pragma once
// The multiplier signs beyond the finish. The creator lays a row of signs
// x1, x2, ... along its forward axis and adds one more each time the user's
// racer enters the last; each sign entered records its multiplier on the
// racer's UnrollScoreController.

#include <memory>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/scene/scene_fwd.h"

namespace plat {
class Collider;
class RichText;
}  // namespace plat

namespace tulvane::brindle {

// Raised by a sign with its multiplier.
using MultiplierSignReached = plat::Event<int>;

class MultiplierSign : public plat::Component {
  PLAT_COMPONENT(MultiplierSign, plat::Component)
 public:
  plat::Ref<plat::RichText> richText;
  int score = 0;
  MultiplierSignReached OnMultiplierSignReached;

  static void Declare(plat::TypeBuilder<MultiplierSign>& t);

  // Stores the multiplier and shows it as "x<score>".
  void AssignScore(int score);
  void OnTriggerEnter(plat::Collider& other) override;
};

class MultiplierSignCreator : public plat::Component {
  PLAT_COMPONENT(MultiplierSignCreator, plat::Component)
 public:
  // Signs a row may hold: each is a template instance.
  static constexpr int kMaxSigns = 1000;
  std::shared_ptr<plat::Template> multiplierSignTemplate;
  int count = 10;
  float downwardTranslationAmount = 0.1f;
  float hueStep = 0.05f;
  float saturation = 1;
  float value = 1;
  float distanceBetweenTemplates = 0;
  plat::Vec3 startingPosition{0};
  int activeCount = 0;

  static void Declare(plat::TypeBuilder<MultiplierSignCreator>& t);

  void Start() override;
  virtual void AddMultiplierSign();
  // Reaching the last sign built adds one more at the end of the row.
  virtual void CheckCountAndAdd(int place);

  // The colour of sign k: hue (hueStep * k) modulo 1 at the row's
  // saturation and value.
  plat::Vec4 ColorOf(int k) const;

 private:
  // Depth along world z of the template's first mesh, measured on an
  // instance kept out of the scene's life.
  float MeasureTemplateDepth() const;
};

class UnrollScoreController : public plat::Component {
  PLAT_COMPONENT(UnrollScoreController, plat::Component)
 public:
  float score = 0;

  static void Declare(plat::TypeBuilder<UnrollScoreController>& t);

  float Score() const { return score; }
  void SetScore(int s) { score = static_cast<float>(s); }
};

}  // namespace tulvane::brindle
