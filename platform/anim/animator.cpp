/*
 * Plays a controller's states on an object and writes the blended result to its transforms. Awake
 * puts the animator on the system's list, and PostUpdate steps the active ones. A step advances
 * the clip times and fires the crossed events, then moves a running fade along or looks for a
 * transition, and finally applies the pose. EnsureReady builds the per-animator state from the
 * controller, and code that uses ready_, params_ or a state index relies on it having succeeded.
 * Playback values restored earlier wait in restored_ until then.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace plat {

int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  // Going through unsigned char gives bytes above 127 the same hash whether or not plain char is
  // signed.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::Awake() { GetWorld().RequireSystem<AnimatorSystem>().Add(this); }

// Clearing ready_ forces a rebuild even when the same controller is set again, so playback starts
// over.
void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  controller_ = std::move(c);
  ready_.reset();
  EnsureReady();
}

// Compares ready_ with controller_ and rebuilds parameters, playback and bindings when they
// differ, so a controller assigned through the declared field is picked up on the next call.
// Returns false without a controller or without states.
bool Animator::EnsureReady() {
  if (!controller_ || controller_->States().empty()) return false;
  if (ready_ == controller_) return true;
  ready_ = controller_;
  params_.clear();
  // Keeps the controller's parameter order, because states and conditions refer to parameters by
  // index.
  for (auto& p : controller_->Parameters()) params_.push_back({p.hash, p.type, p.defaultFloat, p.defaultBool});
  // An out-of-range default is pulled to the nearest state: 5 with three states becomes 2.
  int d = std::clamp(controller_->DefaultState(), 0, static_cast<int>(controller_->States().size()) - 1);
  current_ = {d, 0, true};
  next_ = {};
  fading_ = false;
  bindings_.clear();
  ApplyRestored();
  return true;
}

std::vector<float> Animator::ParameterValues() const {
  // Before the controller is ready, hands back the values waiting to be restored, so a dump taken
  // that early does not lose them.
  if (!ready_) return restored_.params.value_or(std::vector<float>{});
  std::vector<float> v;
  for (const Param& p : params_)
    v.push_back(p.type == ParameterType::kFloat ? p.f : (p.b ? 1.0f : 0.0f));
  return v;
}

// Kept until the controller is ready, applied at once when it is.
template <class T>
void Animator::Restore(std::optional<T> Restored::*slot, T value) {
  restored_.*slot = std::move(value);
  if (ready_) ApplyRestored();
}
void Animator::RestoreState(std::string name) { Restore(&Restored::state, std::move(name)); }
void Animator::RestoreStateTime(double t) { Restore(&Restored::time, t); }
void Animator::RestoreNextState(std::string name) { Restore(&Restored::next, std::move(name)); }
void Animator::RestoreNextStateTime(double t) { Restore(&Restored::nextTime, t); }
void Animator::RestoreFadeElapsed(double t) { Restore(&Restored::fadeElapsed, t); }
void Animator::RestoreFadeDuration(double t) { Restore(&Restored::fadeDuration, t); }
void Animator::RestoreParameterValues(std::vector<float> values) {
  Restore(&Restored::params, std::move(values));
}

// Unknown state names and surplus values are left out: the controller may
// have changed since the dump was written.
void Animator::ApplyRestored() {
  // Moving the values out first means each is applied once and cannot come back at a later
  // rebuild.
  Restored r = std::move(restored_);
  restored_ = {};
  auto finite = [](double t) { return std::isfinite(t) && t >= 0; };
  // The state goes before its time because choosing a state resets the time to 0. Once the
  // controller is ready each Restore call applies on its own, so callers must keep that order too.
  if (r.state && !r.state->empty()) {
    int s = ready_->FindState(*r.state);
    if (s >= 0) current_ = {s, 0, true};
  }
  if (r.time && finite(*r.time)) {
    current_.time = *r.time;
    // A time of 0 counts as not yet played, so events at 0 are still due; any later time treats
    // them as past.
    current_.fresh = *r.time == 0;
  }
  if (r.next) {
    // An empty next name ends a fade; a known one starts it, and only then does the next state's
    // time apply.
    int s = r.next->empty() ? -1 : ready_->FindState(*r.next);
    fading_ = s >= 0;
    next_ = s >= 0 ? Playing{s, 0, true} : Playing{};
  }
  if (fading_ && r.nextTime && finite(*r.nextTime)) {
    next_.time = *r.nextTime;
    next_.fresh = *r.nextTime == 0;
  }
  if (r.fadeElapsed && finite(*r.fadeElapsed)) fadeElapsed_ = *r.fadeElapsed;
  if (r.fadeDuration && finite(*r.fadeDuration)) fadeDuration_ = *r.fadeDuration;
  if (r.params)
    for (std::size_t i = 0; i < r.params->size() && i < params_.size(); ++i) {
      float v = (*r.params)[i];
      if (!std::isfinite(v)) continue;
      if (params_[i].type == ParameterType::kFloat)
        params_[i].f = v;
      else
        params_[i].b = v != 0;
    }
}

// Logs once per hash for this animator, whatever the operation, so a call made each frame does not
// flood the log. The hash itself is printed when the controller declares no parameter with it.
void Animator::Warn(int hash, const char* op) const {
  if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
  warned_.push_back(hash);
  std::string name = std::to_string(hash);
  if (controller_)
    for (auto& p : controller_->Parameters())
      if (p.hash == hash) name = "'" + p.name + "'";
  Log::Warningf("animator on '{}': {} of parameter {}, which its controller does not declare as such", Obj().Path(),
                op, name);
}

Animator::Param* Animator::FindParam(int hash, ParameterType type, const char* op) {
  // Lets a setter work before the first step; otherwise params_ would still be empty and the value
  // would be lost.
  EnsureReady();
  for (auto& p : params_)
    if (p.hash == hash && p.type == type) return &p;
  Warn(hash, op);
  return nullptr;
}

// Used by the getters, which neither build the state nor warn: a missing parameter or one of
// another type reads as 0 or false.
const Animator::Param* Animator::FindParam(int hash) const {
  for (auto& p : params_)
    if (p.hash == hash) return &p;
  return nullptr;
}

void Animator::SetFloat(int hash, float v) {
  if (Param* p = FindParam(hash, ParameterType::kFloat, "SetFloat")) p->f = v;
}
float Animator::GetFloat(int hash) const {
  const Param* p = FindParam(hash);
  return p && p->type == ParameterType::kFloat ? p->f : 0.0f;
}
void Animator::SetBool(int hash, bool v) {
  if (Param* p = FindParam(hash, ParameterType::kBool, "SetBool")) p->b = v;
}
bool Animator::GetBool(int hash) const {
  const Param* p = FindParam(hash);
  return p && p->type == ParameterType::kBool && p->b;
}
void Animator::SetTrigger(int hash) {
  if (Param* p = FindParam(hash, ParameterType::kTrigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(int hash) {
  if (Param* p = FindParam(hash, ParameterType::kTrigger, "ResetTrigger")) p->b = false;
}
bool Animator::IsTriggerSet(int hash) const {
  const Param* p = FindParam(hash);
  return p && p->type == ParameterType::kTrigger && p->b;
}
bool Animator::HasParameter(std::string_view name) const {
  // Asks the controller rather than params_, so it answers before playback has been set up.
  return controller_ && controller_->FindParameter(name) >= 0;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
  if (!EnsureReady()) return false;
  int s = controller_->FindState(state);
  if (s < 0) return false;
  // Turns plays into seconds: 0.5 in a 2-second clip starts at 1 second. Negative input starts at
  // 0.
  current_ = {s, std::max(0.0f, normalizedTime) * ClipLength(s), true};
  fading_ = false;
  // Shows the new state at once instead of leaving the old pose until the next step.
  ApplyPose();
  return true;
}

// Before the controller is ready, what a file set is what will play.
std::string Animator::CurrentStateName() const {
  if (!ready_) return restored_.state.value_or("");
  if (current_.state < 0) return {};
  return ready_->States()[current_.state].name;
}

std::string Animator::NextStateName() const {
  if (!ready_) return restored_.next.value_or("");
  if (!fading_) return {};
  return ready_->States()[next_.state].name;
}

double Animator::NextStateTime() const {
  if (!ready_) return restored_.nextTime.value_or(0);
  return fading_ ? next_.time : 0;
}
double Animator::FadeElapsed() const {
  if (!ready_) return restored_.fadeElapsed.value_or(0);
  return fading_ ? fadeElapsed_ : 0;
}
double Animator::FadeDuration() const {
  if (!ready_) return restored_.fadeDuration.value_or(0);
  return fading_ ? fadeDuration_ : 0;
}

// A state with no clip, or one of zero length, counts as 1 second long. That keeps the divisions
// by this value valid and makes an exit time of 2 mean two seconds there.
double Animator::ClipLength(int state) const {
  const auto& clip = ready_->States()[state].clip;
  return clip && clip->Length() > 0 ? clip->Length() : 1.0;
}

float Animator::CurrentNormalizedTime() const {
  if (!ready_ || current_.state < 0) return 0;
  return static_cast<float>(current_.time / ClipLength(current_.state));
}

float Animator::StateSpeed(int state) const {
  const AnimatorState& s = ready_->States()[state];
  float k = s.speed;
  if (s.speedParameter >= 0) k *= params_[s.speedParameter].f;
  return k;
}

// Moves one state's time forward and calls the events crossed on the way. Time is not wrapped or
// clamped here, even past the end: ApplyPose does that, and exit times above 1 need the full
// count.
void Animator::Advance(Playing& p, double dt) {
  double before = p.time;
  bool fresh = p.fresh;
  p.fresh = false;
  double step = dt * StateSpeed(p.state);
  if (!(step > 0)) return;  // paused, reversed or NaN: time and events hold
  p.time += step;
  const auto& clip = ready_->States()[p.state].clip;
  if (!clip || clip->Events().empty()) return;
  double len = clip->Length();

  // Each event whose time was crossed fires once, in time order; a step
  // longer than a whole play fires each event once, not once per play.
  struct Due {
    double at;
    const ClipEvent* e;
  };
  std::vector<Due> due;
  for (const ClipEvent& e : clip->Events()) {
    // Stays -1 when the event is not due, which cannot clash with a real time since event times
    // are 0 or more.
    double at = -1;
    if (!clip->Loop() || len <= 0) {
      if ((e.time > before || (fresh && e.time >= before)) && e.time <= p.time + 1e-9) at = e.time;
    } else {
      // The first play k whose event lies after `before` (or at it, before
      // anything has played).
      double x = (before - e.time) / len;
      // With a 2-second clip, an event at 0.5 and a step from 1.9 to 2.7, x is 0.7, k becomes 1
      // and the event falls at 2.5, so it fires.
      double k = std::max(0.0, fresh ? std::ceil(x - 1e-9) : std::floor(x + 1e-9) + 1);
      double t = k * len + e.time;
      if (t <= p.time + 1e-9) at = t;
    }
    if (at >= 0) due.push_back({at, &e});
  }
  // Sorted again because wrapping can reorder events: in a 2-second loop stepping from 1.5 to 2.3,
  // one at 1.8 comes before one at 0.1, which falls at 2.1.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  for (const Due& d : due) {
    // An earlier event's method may have destroyed this animator.
    if (IsDestroyed()) return;
    const std::string& fn = d.e->function;
    // Every component of this object that declares the method gets it; an
    // event nobody declares is ignored.
    std::vector<Component*> targets;
    // Targets are gathered before any is called, because a called method may change the object's
    // component list. Each is checked again just before its call.
    for (auto& c : Obj().Components())
      if (!c->IsDestroyed() && c->Type().FindMethod(fn)) targets.push_back(c.get());
    for (Component* c : targets)
      if (!c->IsDestroyed()) GetWorld().SafeCall(c, "animation event", [&] { c->CallMethod(fn); });
  }
}

// The index needs no check, as AddTransition refuses conditions on undeclared parameters. Both
// comparisons are strict, so a value equal to the threshold meets neither.
bool Animator::Holds(const AnimatorCondition& c) const {
  const Param& p = params_[c.parameter];
  switch (c.mode) {
    case ConditionMode::kIf: return p.type == ParameterType::kFloat ? false : p.b;
    case ConditionMode::kIfNot: return p.type == ParameterType::kBool && !p.b;
    case ConditionMode::kGreater: return p.f > c.threshold;
    case ConditionMode::kLess: return p.f < c.threshold;
  }
  return false;
}

// Returns the first transition that may fire, or null. Those from any state come before the
// current state's own, each group in the order added. prevN is the normalized time before this
// step, needed to tell whether an exit point was crossed.
const AnimatorTransition* Animator::PickTransition(double prevN) const {
  double n = current_.time / ClipLength(current_.state);
  const auto& clip = ready_->States()[current_.state].clip;
  bool loops = clip && clip->Loop();
  auto exitReached = [&](const AnimatorTransition& t) {
    if (!t.hasExitTime) return true;
    if (!loops || t.exitTime >= 1) return n + 1e-9 >= t.exitTime;
    // Below one play, a looping state leaves at that point of any play.
    double k = std::floor(prevN - t.exitTime) + 1;
    return k + t.exitTime <= n + 1e-9 && n > prevN;
  };
  auto ok = [&](const AnimatorTransition& t) {
    if (!exitReached(t)) return false;
    for (auto& c : t.conditions)
      if (!Holds(c)) return false;
    return true;
  };
  for (auto& t : ready_->Transitions())
    if (t.from == -1 && t.to != current_.state && ok(t)) return &t;
  for (auto& t : ready_->Transitions())
    if (t.from == current_.state && ok(t)) return &t;
  return nullptr;
}

void Animator::Begin(const AnimatorTransition& t) {
  // The transition takes the triggers it tested.
  for (auto& c : t.conditions)
    if (params_[c.parameter].type == ParameterType::kTrigger) params_[c.parameter].b = false;
  // Without a fade the target becomes current straight away; otherwise the old state goes on
  // playing until Step ends the fade.
  if (t.duration <= 0) {
    current_ = {t.to, 0, true};
    fading_ = false;
    return;
  }
  next_ = {t.to, 0, true};
  fading_ = true;
  fadeElapsed_ = 0;
  fadeDuration_ = t.duration;
}

void Animator::Step(float dt) {
  // Written as !(dt >= 0) so that NaN is refused along with negative values.
  if (!EnsureReady() || !(dt >= 0)) return;
  double d = static_cast<double>(dt) * speed_;
  // Must be taken before Advance changes the time.
  double prevN = current_.time / ClipLength(current_.state);
  Advance(current_, d);
  // An event fired by Advance may have destroyed this component.
  if (IsDestroyed()) return;
  // No transition is looked for during a fade, so a trigger set meanwhile stays set until
  // afterwards. A fade of 0.25 with steps of 0.1 ends on the third step, and the next state
  // carries on from the time it has reached.
  if (fading_) {
    Advance(next_, d);
    if (IsDestroyed()) return;
    fadeElapsed_ += d;
    if (fadeElapsed_ + 1e-9 >= fadeDuration_) {
      current_ = next_;
      fading_ = false;
    }
  } else if (const AnimatorTransition* t = PickTransition(prevN)) {
    Begin(*t);
  }
  ApplyPose();
}

// Finds a curve's target and remembers it, since this runs for each curve at each pose. If the
// remembered object is gone the search is repeated, and a failed search is not stored, so a part
// added later is found.
Transform* Animator::Resolve(const std::string& path) {
  if (path.empty() || path == ".") return &Tf();
  auto it = bindings_.find(path);
  if (it != bindings_.end())
    if (Object* o = it->second.Get()) return &o->Tf();
  Transform* t = Tf().Find(path);
  if (t) bindings_[path] = &t->Obj();
  return t;
}

// Collects one entry per transform and property, with slot 0 for the current state and slot 1 for
// the next, and writes the transforms only after both are sampled. That way a part moved by both
// states gets one blended value.
void Animator::ApplyPose() {
  struct Pose {
    Transform* tf;
    ClipProperty prop;
    Vec3 v[2];
    Quat q[2];
    bool has[2] = {false, false};
  };
  std::vector<Pose> poses;
  auto sample = [&](const Playing& p, int slot) {
    const auto& clip = ready_->States()[p.state].clip;
    if (!clip) return;
    double len = clip->Length();
    double t = p.time;
    // A time of 5 in a 2-second clip samples at 1 when looping and holds at 2 otherwise.
    if (len > 0) t = clip->Loop() ? std::fmod(t, len) : std::min(t, len);
    float ft = static_cast<float>(t);
    for (const ClipCurve& c : clip->Curves()) {
      Transform* tf = Resolve(c.path);
      if (!tf) continue;  // a missing part is left alone
      auto it = std::find_if(poses.begin(), poses.end(), [&](const Pose& x) { return x.tf == tf && x.prop == c.property; });
      if (it == poses.end()) {
        poses.push_back({tf, c.property, {}, {}, {false, false}});
        it = poses.end() - 1;
      }
      it->has[slot] = true;
      if (c.property == ClipProperty::kRotation)
        it->q[slot] = c.SampleRotation(ft);
      else
        it->v[slot] = c.SampleVector(ft);
    }
  };
  sample(current_, 0);
  float w = 0;
  if (fading_) {
    sample(next_, 1);
    w = static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
  }
  for (Pose& p : poses) {
    // A part animated by one side only fades against where it is now.
    for (int s = 0; s < 2; ++s) {
      if (p.has[s]) continue;
      if (p.prop == ClipProperty::kPosition) p.v[s] = p.tf->LocalPosition();
      if (p.prop == ClipProperty::kScale) p.v[s] = p.tf->LocalScale();
      if (p.prop == ClipProperty::kRotation) p.q[s] = p.tf->LocalRotation();
    }
    // Outside a fade the weight is 0 and slot 0 alone counts. A fade 0.1 into 0.4 has weight 0.25,
    // taking a value from 0 to 10 to 2.5.
    float k = fading_ ? w : 0.0f;
    switch (p.prop) {
      case ClipProperty::kPosition: p.tf->SetLocalPosition(p.v[0] + (p.v[1] - p.v[0]) * k); break;
      case ClipProperty::kScale: p.tf->SetLocalScale(p.v[0] + (p.v[1] - p.v[0]) * k); break;
      case ClipProperty::kRotation: {
        Quat b = p.q[1];
        if (glm::dot(p.q[0], b) < 0) b = -b;
        p.tf->SetLocalRotation(glm::normalize(glm::slerp(p.q[0], b, k)));
        break;
      }
    }
  }
}

void AnimatorSystem::PostUpdate() {
  const Clock& c = World::Get().GetClock();
  // Iterating a copy keeps the loop valid if Add grows the list; an animator added now gets its
  // first step in the next update.
  auto snapshot = animators_;  // an event may create animators
  for (auto& r : snapshot) {
    Animator* a = r.Get();
    if (a && a->IsActiveAndEnabled()) a->Step(c.deltaTime);
  }
  // Animators are not taken off the list when destroyed, so their empty references are dropped
  // here.
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](auto& r) { return !r; }),
                   animators_.end());
}

PLAT_REGISTER(Animator);

}  // namespace plat
