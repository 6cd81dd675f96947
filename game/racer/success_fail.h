#pragma once
// The racer's game-state machine: every change of state runs that state's
// handler, which switches animations, physics and components.

#include <vector>

#include "game/racer/game_state.h"
#include "platform/core/event.h"
#include "platform/core/world.h"

namespace plat {
class Collider;
class ParticleSystem;
}  // namespace plat

namespace tulvane::brindle {

class PlayerCharacterAnimationController;
class PlayerController;
class PlayerMovementController;
class RaycastLayerDetector;
class TrailRendererController;

class SuccessFail : public plat::Component {
  PLAT_COMPONENT(SuccessFail, plat::Component)
 public:
  plat::Ref<RaycastLayerDetector> jumpDetector;
  std::vector<plat::Ref<plat::Collider>> colliders;

  static void Declare(plat::TypeBuilder<SuccessFail>& t);
  void Start() override;

  GameState State() const { return state_; }
  // A new value runs its handler; the current value again does nothing.
  void SetState(GameState s);
  int StateValue() const { return static_cast<int>(state_); }
  void SetStateValue(int v) { SetState(static_cast<GameState>(v)); }

  // Jumps begun so far, for run summaries.
  int JumpCount() const { return jumpCount_; }

  // Raised after every change, with the new state.
  plat::Event<GameState> OnStateChanged;

 protected:
  virtual void WhenIdle();
  virtual void WhenJump();
  virtual void WhenHit();
  virtual void WhenFail(bool lost);
  virtual void WhenSuccess();

 private:
  void Cache();
  void LandingCheck();
  plat::Routine ChangeEnabledOfPlowRoutine();

  GameState state_ = GameState::Start;
  int jumpCount_ = 0;
  bool cached_ = false;
  plat::Ref<PlayerCharacterAnimationController> animationController_;
  plat::Ref<PlayerController> player_;
  plat::Ref<PlayerMovementController> playerMovement_;
  plat::Ref<TrailRendererController> trailRendererController_;
  plat::Ref<plat::ParticleSystem> confettiParticles_;
  // The one landing check of the jump in progress, if any.
  plat::Event<>::Token landingToken_ = 0;
};

}  // namespace tulvane::brindle
