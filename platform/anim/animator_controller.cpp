/*
 * Holds the states, parameters and transitions that animators play, and builds them from code or
 * JSON. The Add methods check their input and throw Error, and the lists only grow here, so the
 * indices they return stay valid. States and transitions keep such indices instead of names, which
 * is why parameters must be added before the states and conditions that use them, and states
 * before their transitions. FromJson reads its sections in that order and passes Error on as
 * FieldError.
 */
#include "platform/anim/animator_controller.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"

namespace plat {

int AnimatorController::AddParameter(std::string name, ParameterType type, float defaultFloat, bool defaultBool) {
  // Names must be unique because lookups return the first match, so a second entry could not be
  // reached by name.
  if (FindParameter(name) >= 0) throw Error("parameter '" + name + "' is declared twice");
  AnimatorParameter p;
  // The hash has to be taken before the name is moved away on the next line.
  p.hash = Animator::StringToHash(name);
  p.name = std::move(name);
  p.type = type;
  p.defaultFloat = defaultFloat;
  p.defaultBool = defaultBool;
  parameters_.push_back(std::move(p));
  return static_cast<int>(parameters_.size()) - 1;
}

// Returns the new state's index. The clip may be null, in which case the animator treats the state
// as 1 second long.
int AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed,
                                 std::string_view speedParameter) {
  if (FindState(name) >= 0) throw Error("state '" + name + "' is declared twice");
  AnimatorState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.speed = speed;
  if (!speedParameter.empty()) {
    s.speedParameter = FindParameter(speedParameter);
    // Requires a float because the animator multiplies the state's speed by that parameter's float
    // value without checking its type.
    if (s.speedParameter < 0 || parameters_[s.speedParameter].type != ParameterType::kFloat)
      throw Error("state '" + s.name + "': speed parameter '" + std::string(speedParameter) +
                  "' is not a declared float parameter");
  }
  states_.push_back(std::move(s));
  return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::AddTransition(AnimatorTransition t) {
  int n = static_cast<int>(states_.size());
  // A from of -1 stands for any state, while the target must be a real one.
  if (t.to < 0 || t.to >= n || t.from < -1 || t.from >= n) throw Error("a transition names a state that is not declared");
  // With neither, the transition would be free to fire at the first chance.
  if (t.conditions.empty() && !t.hasExitTime) throw Error("a transition needs a condition or an exit time");
  // The animator indexes its parameters with these values unchecked, so a bad one has to be
  // stopped here.
  for (auto& c : t.conditions)
    if (c.parameter < 0 || c.parameter >= static_cast<int>(parameters_.size()))
      throw Error("a condition names a parameter that is not declared");
  // An unusable duration becomes 0, which the animator treats as a switch without a fade.
  if (!std::isfinite(t.duration) || t.duration < 0) t.duration = 0;
  transitions_.push_back(std::move(t));
}

// Exact, case-sensitive match; -1 means not found, which AddState relies on to detect duplicates.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

std::string Str(const Json& o, const char* key, const std::string& what) {
  if (!o.is_object() || !o.contains(key) || !o[key].is_string())
    throw FieldError(what + " needs a text \"" + key + "\"");
  return o[key].get<std::string>();
}

// Only an absent key gives the default; a key that is present but not a number, null included, is
// an error.
float Num(const Json& o, const char* key, float def) {
  if (!o.contains(key)) return def;
  if (!o[key].is_number()) throw FieldError(std::string("\"") + key + "\" must be a number");
  return o[key].get<float>();
}

// Resolves the parameter's name to its index and checks that the mode suits its type, so the
// animator can evaluate the condition without doing so.
AnimatorCondition ParseCondition(const AnimatorController& c, const Json& j) {
  std::string name = Str(j, "parameter", "a condition");
  int p = c.FindParameter(name);
  if (p < 0) throw FieldError("condition on undeclared parameter '" + name + "'");
  ParameterType type = c.Parameters()[p].type;
  AnimatorCondition cond;
  cond.parameter = p;
  // A bool or trigger without a mode is tested for being set. A float has no such default: the
  // empty mode ends in the unknown-mode error below, so greater or less must be written out.
  std::string mode = j.value("mode", std::string(type == ParameterType::kFloat ? "" : "true"));
  if (mode == "true" || mode == "trigger") {
    // Only floats are refused, so "true" and "trigger" are interchangeable for bools and triggers.
    if (type == ParameterType::kFloat) throw FieldError("'" + name + "' is a float: use greater or less");
    cond.mode = ConditionMode::kIf;
  } else if (mode == "false") {
    if (type != ParameterType::kBool) throw FieldError("'" + name + "': only a bool can be false");
    cond.mode = ConditionMode::kIfNot;
  } else if (mode == "greater" || mode == "less") {
    if (type != ParameterType::kFloat) throw FieldError("'" + name + "': greater and less need a float");
    cond.mode = mode == "greater" ? ConditionMode::kGreater : ConditionMode::kLess;
    // A missing threshold is 0, so "greater" alone tests for a positive value.
    cond.threshold = Num(j, "threshold", 0);
  } else {
    throw FieldError("condition on '" + name + "': unknown mode '" + mode +
                     "' (true, false, trigger, greater, less)");
  }
  return cond;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& f) {
  if (!f.is_object()) throw FieldError("a controller is a JSON object");
  auto c = std::make_shared<AnimatorController>();
  try {
    if (f.contains("parameters")) {
      if (!f["parameters"].is_array()) throw FieldError("\"parameters\" must be an array");
      for (const Json& p : f["parameters"]) {
        std::string name = Str(p, "name", "a parameter");
        std::string type = Str(p, "type", "parameter '" + name + "'");
        if (type == "float") {
          c->AddParameter(name, ParameterType::kFloat, Num(p, "default", 0));
        } else if (type == "bool") {
          bool def = false;
          if (p.contains("default")) {
            if (!p["default"].is_boolean()) throw FieldError("bool '" + name + "': default must be true or false");
            def = p["default"].get<bool>();
          }
          c->AddParameter(name, ParameterType::kBool, 0, def);
        } else if (type == "trigger") {
          c->AddParameter(name, ParameterType::kTrigger);
        } else {
          throw FieldError("parameter '" + name + "': unknown type '" + type + "' (float, bool, trigger)");
        }
      }
    }
    if (!f.contains("states") || !f["states"].is_array() || f["states"].empty())
      throw FieldError("a controller needs a non-empty \"states\" array");
    for (const Json& s : f["states"]) {
      std::string name = Str(s, "name", "a state");
      std::shared_ptr<AnimationClip> clip;
      if (s.contains("clip")) {
        const Json& cj = s["clip"];
        // A text is loaded as an asset path and an object is read in place. A null or absent clip
        // leaves the state without one.
        if (cj.is_string()) {
          clip = AssetDatabase::Load<AnimationClip>(cj.get<std::string>());
        } else if (cj.is_object()) {
          clip = AnimationClip::FromJson(cj);
          // A clip written inline may have no name, so it takes the state's.
          if (clip->Name().empty()) clip->SetName(name);
        } else if (!cj.is_null()) {
          throw FieldError("state '" + name + "': \"clip\" is an asset path or a clip object");
        }
      }
      std::string speedParam = s.value("speedParameter", std::string());
      c->AddState(name, std::move(clip), Num(s, "speed", 1), speedParam);
    }
    if (f.contains("defaultState")) {
      std::string d = Str(f, "defaultState", "the controller");
      int i = c->FindState(d);
      if (i < 0) throw FieldError("default state '" + d + "' is not declared");
      c->SetDefaultState(i);
    }
    if (f.contains("transitions")) {
      if (!f["transitions"].is_array()) throw FieldError("\"transitions\" must be an array");
      for (const Json& t : f["transitions"]) {
        AnimatorTransition tr;
        std::string from = Str(t, "from", "a transition");
        std::string to = Str(t, "to", "a transition");
        // "Any" is matched before the state names, so a state with that name cannot be used as a
        // source. The check below has to tell its -1 apart from the -1 of a failed lookup.
        tr.from = from == "Any" ? -1 : c->FindState(from);
        tr.to = c->FindState(to);
        if ((tr.from < 0 && from != "Any") || tr.to < 0)
          throw FieldError("transition " + from + " -> " + to + ": unknown state");
        if (t.contains("conditions")) {
          if (!t["conditions"].is_array()) throw FieldError("\"conditions\" must be an array");
          for (const Json& cj : t["conditions"]) tr.conditions.push_back(ParseCondition(*c, cj));
        }
        // The key's presence is what turns the exit time on, so "exitTime": 0 still counts as
        // having one.
        if (t.contains("exitTime")) {
          tr.hasExitTime = true;
          tr.exitTime = Num(t, "exitTime", 1);
        }
        tr.duration = Num(t, "duration", 0);
        try {
          // Both ends are known by now, so what can fail here is a transition with neither a
          // condition nor an exit time. The catch adds the state names to that message.
          c->AddTransition(std::move(tr));
        } catch (const Error& e) {
          throw FieldError("transition " + from + " -> " + to + ": " + e.what());
        }
      }
    }
  } catch (const FieldError&) {
    throw;
  } catch (const Error& e) {
    throw FieldError(e.what());
  }
  return c;
}

PLAT_REGISTER(AnimatorController);

namespace {
// Initializing this constant registers the parser during static initialization; the value itself
// is not used.
const bool kControllerParser [[maybe_unused]] = [] {
  AssetDatabase::RegisterParser("AnimatorController", [](const Json& file, FieldReader&) -> std::shared_ptr<Asset> {
    return AnimatorController::FromJson(file);
  });
  return true;
}();
}  // namespace

}  // namespace plat
