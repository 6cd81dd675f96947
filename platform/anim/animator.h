#pragma once
// The animator: runs an AnimatorController on its object. Parameters are
// set by name or by hash (StringToHash); states play clips on the object's
// descendants; transitions fire on parameter conditions and exit times,
// with short cross-fades. A trigger stays set until a transition that
// tests it is taken. Clip events call declared methods by name on the
// components of this object. Everything happens in the animation update
// (after the frame updates); a disabled animator is frozen.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace plat {

class Animator : public Component {
  PLAT_COMPONENT(Animator, Component)
 public:
  // FNV-1a (32 bits) of the name: stable across runs and builds.
  static int StringToHash(std::string_view name);

  static void Declare(TypeBuilderFor<Animator> auto& t) {
    t.Field("controller", &Animator::controller_).Field("speed", &Animator::speed_).Range(0, 100);
    // Where the controller is, as a state dump holds it: a reloaded
    // animator goes on from there instead of its default state.
    t.Property("currentState", &Animator::CurrentStateName, &Animator::RestoreState)
        .Property("stateTime", &Animator::StateTime, &Animator::RestoreStateTime)
        .Range(0, 1e9)
        .Property("nextState", &Animator::NextStateName, &Animator::RestoreNextState)
        .Property("nextStateTime", &Animator::NextStateTime, &Animator::RestoreNextStateTime)
        .Range(0, 1e9)
        .Property("fadeElapsed", &Animator::FadeElapsed, &Animator::RestoreFadeElapsed)
        .Range(0, 1e9)
        .Property("fadeDuration", &Animator::FadeDuration, &Animator::RestoreFadeDuration)
        .Range(0, 1e9)
        .Property("parameters", &Animator::ParameterValues, &Animator::RestoreParameterValues)
        .Range(-1e9, 1e9);
  }

  const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }
  // Starts over in the default state with the parameters at their defaults.
  void SetController(std::shared_ptr<AnimatorController> controller);
  float Speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }

  void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
  void SetFloat(int hash, float v);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const;
  void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
  void SetBool(int hash, bool v);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const;
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  // Whether the trigger is set and waiting for a transition.
  bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
  bool IsTriggerSet(int hash) const;
  bool HasParameter(std::string_view name) const;

  // Jumps to a state (no cross-fade); false for an unknown state.
  bool Play(std::string_view state, float normalizedTime = 0);
  std::string CurrentStateName() const;
  // Plays of the current state's clip so far (1.5: half-way through the
  // second play).
  float CurrentNormalizedTime() const;
  bool IsInTransition() const { return fading_; }
  std::string NextStateName() const;

  // One animation update of `dt` game seconds (the animation system calls
  // it each frame).
  void Step(float dt);

  void Awake() override;

  // The playback as a dump writes it (seconds into the states' clips; the
  // parameters in the controller's order, a bool as 0 or 1), and setting it
  // back. Set before the controller is ready, it applies once it is.
  double StateTime() const { return ready_ ? current_.time : restored_.time.value_or(0); }
  double NextStateTime() const;
  double FadeElapsed() const;
  double FadeDuration() const;
  std::vector<float> ParameterValues() const;
  void RestoreState(std::string name);
  void RestoreStateTime(double t);
  void RestoreNextState(std::string name);
  void RestoreNextStateTime(double t);
  void RestoreFadeElapsed(double t);
  void RestoreFadeDuration(double t);
  void RestoreParameterValues(std::vector<float> values);

 private:
  struct Restored {
    std::optional<std::string> state, next;
    std::optional<double> time, nextTime, fadeElapsed, fadeDuration;
    std::optional<std::vector<float>> params;
  };
  template <class T>
  void Restore(std::optional<T> Restored::*slot, T value);
  void ApplyRestored();
  Restored restored_;
  struct Param {
    int hash;
    ParameterType type;
    float f = 0;
    bool b = false;
  };
  struct Playing {
    int state = -1;
    double time = 0;
    bool fresh = true;  // nothing played yet: events at 0 are due
  };

  bool EnsureReady();
  Param* FindParam(int hash, ParameterType type, const char* op);
  const Param* FindParam(int hash) const;
  float StateSpeed(int state) const;
  double ClipLength(int state) const;
  void Advance(Playing& p, double dt);
  bool Holds(const AnimatorCondition& c) const;
  const AnimatorTransition* PickTransition(double prevNormalized) const;
  void Begin(const AnimatorTransition& t);
  void ApplyPose();
  Transform* Resolve(const std::string& path);
  void Warn(int hash, const char* op) const;

  std::shared_ptr<AnimatorController> controller_;
  float speed_ = 1;
  std::shared_ptr<AnimatorController> ready_;  // what params_ were built for
  std::vector<Param> params_;
  Playing current_, next_;
  bool fading_ = false;
  double fadeElapsed_ = 0, fadeDuration_ = 0;
  std::map<std::string, Ref<Object>, std::less<>> bindings_;
  mutable std::vector<int> warned_;
};

// Steps every live, enabled animator of the world after the frame updates.
class AnimatorSystem : public System {
 public:
  void Add(Animator* a) { animators_.emplace_back(a); }
  void PostUpdate() override;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace plat
