#pragma once
// The centre of every racer: once a frame it decides from its two detectors,
// the scraper, the curl's fill and the game state whether the curl winds,
// unwinds into a bridge, stops, or whether the racer must jump (the decision
// itself is racer_frame.h; this component senses and applies it). It wires
// the racer's parts together at start and owns the current curl.

#include <memory>

#include "game/racer/racer_frame.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/scene/scene_fwd.h"

namespace plat {
class RigidBody;
}

namespace tulvane::brindle {

class BoxColliderPath;
class ContinuousCircleScrapper;
class CurlMeshGenerator;
class LayerDetector;
class PlayerCharacterAnimationController;
class PlayerMovementController;
class SuccessFail;
class TrailRendererController;

class PlayerController : public plat::Component {
  PLAT_COMPONENT(PlayerController, plat::Component)
 public:
  bool isCurlEnabled = true;
  std::shared_ptr<plat::Template> curlMeshGeneratorTemplate;
  plat::Ref<plat::Object> curlMountPoint;
  plat::Ref<plat::Object> plow;
  plat::Ref<plat::Object> plowHandle;
  plat::Ref<LayerDetector> trailLayerDetector;
  plat::Ref<LayerDetector> jumpLayerDetector;
  plat::Ref<plat::Object> plowCopy;
  bool isCurlThrowable = true;
  plat::Vec2 throwCurlSpeedYZ{3, 20};
  int rollThrowLayer = 0;
  float throwRollOpponentDetectionAngle = 15;
  bool autoAim = true;
  bool isInitialized = false;
  plat::Ref<BoxColliderPath> boxColliderPath;
  plat::Ref<ContinuousCircleScrapper> scraper;
  plat::Ref<PlayerMovementController> movementController;
  plat::Ref<PlayerCharacterAnimationController> animationController;
  plat::Ref<TrailRendererController> trailController;
  plat::Ref<SuccessFail> successFail;
  plat::Ref<CurlMeshGenerator> curlMeshGenerator;
  plat::Ref<plat::RigidBody> playerBody;
  std::shared_ptr<plat::Material> curlMaterial;
  float opponentDetectionCos = 0;
  float timeToOpenFinishScreenOnFellInWater = 0.2f;

  static void Declare(plat::TypeBuilder<PlayerController>& t);

  void Start() override;
  void Update() override;

  bool IsGrounded() const;
  bool IsLeftRightGrounded() const;
  float Speed() const;

  virtual void Construct(PlayerMovementController* movement, PlayerCharacterAnimationController* animation,
                         BoxColliderPath* boxPath, ContinuousCircleScrapper* scrapper, CurlMeshGenerator* curl,
                         SuccessFail* state, TrailRendererController* trail, plat::RigidBody* body);
  virtual CurlMeshGenerator* CreateNewCurlMeshGeneratorFor(plat::Object* target);
  virtual void EnablePlowAndCurl();
  virtual void DisablePlowAndCurl();
  virtual void ChangeEnabledOfPlowAndCopy(bool value);
  virtual void ThrowCurl();
  // The nearest racer still racing inside the cone ahead, or none.
  virtual PlayerController* DetectOpponentInFront();
  virtual void OnFallFlatEnded();
  void OnCollisionEnter(const plat::Collision& collision) override;

  // For run summaries.
  int MostCurlRings() const { return mostCurlRings_; }
  int Throws() const { return throws_; }
  int HitsLanded() const { return hitsLanded_; }
  int TimesHit() const { return timesHit_; }

 protected:
  // Asks the scene's in-level UI to end the level after `latency` seconds;
  // a scene without one ends nothing.
  virtual void OpenFinishScreen(float latency);

 private:
  // The parts one frame acts on.
  struct FrameParts {
    SuccessFail* state;
    CurlMeshGenerator* curl;
    BoxColliderPath* boxes;
    TrailRendererController* trail;
    plat::RigidBody* body;
  };
  RacerSenses Sense() const;
  void StopLaying(RacerActions a, const FrameParts& parts);
  void ApplyCurlActions(RacerActions a, const FrameParts& parts);
  void BeHitBy(CurlMeshGenerator& curl);
  int mostCurlRings_ = 0;
  int throws_ = 0;
  int hitsLanded_ = 0;
  int timesHit_ = 0;
};

}  // namespace tulvane::brindle
