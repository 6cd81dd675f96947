#pragma once
// Animator controllers: the parameters, states and transitions an Animator
// runs. File form: see docs/animation-format.md.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/asset.h"

namespace plat {

enum class ParameterType { kFloat, kBool, kTrigger };

struct AnimatorParameter {
  std::string name;
  int hash = 0;
  ParameterType type = ParameterType::kFloat;
  float defaultFloat = 0;
  bool defaultBool = false;
};

// kIf: a bool is true or a trigger is set; kIfNot: a bool is false.
enum class ConditionMode { kIf, kIfNot, kGreater, kLess };

struct AnimatorCondition {
  int parameter = 0;  // index into the parameters
  ConditionMode mode = ConditionMode::kIf;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // none: the state holds the pose
  float speed = 1;
  int speedParameter = -1;  // a float parameter multiplying the speed
};

struct AnimatorTransition {
  int from = -1;  // -1: from any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // in plays of the source state's clip
  float duration = 0;  // cross-fade, in seconds
};

class AnimatorController : public Asset {
  PLAT_ASSET(AnimatorController, Asset)
 public:
  // The file form. Clips are given by asset path or inline.
  static std::shared_ptr<AnimatorController> FromJson(const Json& file);

  int AddParameter(std::string name, ParameterType type, float defaultFloat = 0, bool defaultBool = false);
  int AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1,
               std::string_view speedParameter = {});
  // Refused (an Error) without a condition or an exit time: it would fire
  // every frame.
  void AddTransition(AnimatorTransition t);
  void SetDefaultState(int index) { defaultState_ = index; }

  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
  int DefaultState() const { return defaultState_; }
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

 private:
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = 0;
};

}  // namespace plat
