/*
 * Drives values over time through shared cores: PropertyCore reads a start value with a getter and
 * writes eased mixes with a setter, while SequenceCore places other cores on a timeline and moves
 * them from its own clock. Tween and Sequence are thin handles, so every copy steers the same
 * core. Add measures a part's length when the part joins a sequence, so settings that change the
 * length belong before that call.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/tween/tween_core.h"
#include "platform/tween/tween_system.h"

namespace plat {
namespace tween_detail {
namespace {

// Negative, infinite and NaN times all become 0, so they never reach the clock arithmetic.
double Seconds(float s) { return std::isfinite(s) ? std::max(0.0, static_cast<double>(s)) : 0.0; }

template <class V>
class PropertyCore : public Core {
 public:
  std::function<V()> get;
  std::function<void(const V&)> set;
  V from{}, to{};
  double duration = 0;

  double LoopDuration() const override { return duration; }
  // The start value is read here and not when the tween is made, so a tween picks up from wherever
  // earlier ones left the value.
  void Begin() override {
    from = get();
    // q and -q are the same rotation, so negating `to` changes the path and not the end.
    if constexpr (std::is_same_v<V, Quat>) {
      if (glm::dot(from, to) < 0) to = -to;  // the shortest way round
    }
  }
  void Render(double t) override {
    // A zero duration counts as finished, which also avoids dividing by zero. With duration 2 and
    // t = 0.5, p is 0.25; kOutQuad gives 0.4375, so a float going from 0 to 10 is set to 4.375.
    float p = duration > kEpsilon ? static_cast<float>(t / duration) : 1.0f;
    float e = EvaluateEase(ease, p);
    if constexpr (std::is_same_v<V, Quat>) {
      set(glm::normalize(glm::slerp(from, to, e)));
    } else {
      set(from + (to - from) * e);
    }
  }
};

template <class V>
std::shared_ptr<Core> MakeProperty(std::function<V()> get, std::function<void(const V&)> set, V to,
                                   float seconds, Handle target) {
  auto c = std::make_shared<PropertyCore<V>>();
  c->get = std::move(get);
  c->set = std::move(set);
  c->to = to;
  c->duration = Seconds(seconds);
  c->target = target;
  Register(c);
  return c;
}

// Takes up time and writes nothing; sequences use it for gaps and, with zero length, for
// callbacks.
class IntervalCore : public Core {
 public:
  double duration = 0;
  double LoopDuration() const override { return duration; }
  void Render(double) override {}
};

class SequenceCore : public Core {
 public:
  struct Item {
    std::shared_ptr<Core> core;
    double start = 0;
    // Set once the part has finished in this pass, so Forward does not complete it twice.
    bool done = false;
  };
  std::vector<Item> items;
  double duration = 0;
  // Where Join puts its tween; Append, AppendInterval and AppendCallback move it, Insert does not.
  double lastStart = 0;
  // The eased time of the last render; Render compares against it to tell forward from backward.
  double cursor = 0;

  double LoopDuration() const override { return duration; }

  // A sequence has no target of its own; Forward finds out when a part's target is gone.
  bool TargetAlive() const override { return true; }

  // Ignores an empty, killed or self-referring tween. The sequence grows only if the part ends
  // later: in one 0.25 long, a 0.2 part at 0.25 makes it 0.45, and a 0.1 part joined at 0.25
  // leaves it so.
  void Add(std::shared_ptr<Core> c, double start) {
    if (!c || c.get() == this || c->killed) return;
    c->nested = true;
    duration = std::max(duration, start + c->TotalDuration());
    items.push_back({std::move(c), start, false});
  }

  void Render(double t) override {
    double d = duration;
    // The ease bends the sequence's time, not its values: kInQuad at 2 of 4 seconds gives time 1.
    // Curves that dip can therefore send parts backward.
    if (d > kEpsilon) t = EvaluateEase(ease, static_cast<float>(t / d)) * d;
    if (t + kEpsilon < cursor)
      Backward(t);
    else
      Forward(t);
    cursor = t;
  }

  // Visits parts in the order they were added. A long step clamps each part to its end, so parts
  // that were jumped over still reach their final value and fire their callbacks.
  void Forward(double t) {
    for (Item& it : items) {
      if (it.done || it.core->killed) continue;
      if (t + kEpsilon < it.start) continue;
      double total = it.core->TotalDuration();
      double local = std::min(t - it.start, total);
      if (!it.core->Goto(local)) {
        // A part whose target is gone stops the whole sequence quietly.
        it.done = true;
        lost = true;
        return;
      }
      if (local >= total - kEpsilon) {
        it.done = true;
        // Set before the callback, so a callback that asks IsComplete sees true.
        it.core->complete = true;
        it.core->FireComplete();
      }
    }
  }

  // Goes in reverse so that, where two parts drive the same property, the earlier one writes last
  // and wins. Parts that never began have no start values and are skipped. No callbacks fire, but
  // a part pulled back from its end is no longer done and completes again on the way forward.
  void Backward(double t) {
    for (auto i = items.rbegin(); i != items.rend(); ++i) {
      if (!i->core->begun || i->core->killed) continue;
      double total = i->core->TotalDuration();
      double local = std::clamp(t - i->start, 0.0, total);
      if (!i->core->Goto(local)) continue;
      i->done = local >= total - kEpsilon;
      i->core->complete = i->done;
    }
  }

  void RewindPlay() override {
    for (auto i = items.rbegin(); i != items.rend(); ++i) {
      if (i->core->begun && !i->core->killed) {
        i->core->Goto(0);
        i->core->loopRendered = -1;
      }
      i->done = false;
      i->core->complete = false;
    }
    // Without this the next render would see a smaller time than the old cursor and take the
    // Backward path.
    cursor = 0;
  }
};

}  // namespace
}  // namespace tween_detail

using tween_detail::Core;
using tween_detail::MakeProperty;

Tween Tween::Move(Transform& tf, Vec3 to, float seconds) {
  // The accessors hold a raw pointer, so the object's handle is passed along to stop the tween
  // once the object is destroyed.
  Transform* t = &tf;
  return Tween(MakeProperty<Vec3>([t] { return t->Position(); }, [t](const Vec3& v) { t->SetPosition(v); },
                                  to, seconds, tf.Obj().GetHandle()));
}

Tween Tween::LocalMove(Transform& tf, Vec3 to, float seconds) {
  Transform* t = &tf;
  return Tween(MakeProperty<Vec3>([t] { return t->LocalPosition(); },
                                  [t](const Vec3& v) { t->SetLocalPosition(v); }, to, seconds,
                                  tf.Obj().GetHandle()));
}

Tween Tween::LocalRotate(Transform& tf, Quat to, float seconds) {
  Transform* t = &tf;
  return Tween(MakeProperty<Quat>([t] { return t->LocalRotation(); },
                                  [t](const Quat& q) { t->SetLocalRotation(q); }, glm::normalize(to),
                                  seconds, tf.Obj().GetHandle()));
}

// The angles become one quaternion, so whole turns are lost: from no rotation, 350 degrees about
// one axis turns 10 degrees the other way.
Tween Tween::LocalRotate(Transform& tf, Vec3 euler, float seconds) {
  return LocalRotate(tf, Euler(euler), seconds);
}

Tween Tween::Scale(Transform& tf, Vec3 to, float seconds) {
  Transform* t = &tf;
  return Tween(MakeProperty<Vec3>([t] { return t->LocalScale(); }, [t](const Vec3& v) { t->SetLocalScale(v); },
                                  to, seconds, tf.Obj().GetHandle()));
}

Tween Tween::Scale(Transform& tf, float s, float seconds) { return Scale(tf, Vec3(s), seconds); }

// Without an owner nothing ties the tween to an object's life, so whatever the accessors use must
// outlive it.
Tween Tween::Float(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                   const Object* owner) {
  return Tween(MakeProperty<float>(std::move(get), [s = std::move(set)](const float& v) { s(v); }, to,
                                   seconds, owner ? owner->GetHandle() : Handle{}));
}

int Tween::KillAll(const Object& target, bool complete) {
  World* w = World::Current();
  if (!w) return 0;
  auto* sys = w->GetSystem<TweenSystem>();
  if (!sys) return 0;
  int n = 0;
  // A copy, because completing a tween runs its callback, which may make or kill other tweens.
  auto snapshot = sys->Tweens();
  for (auto& c : snapshot) {
    // Parts of a sequence are left to that sequence and are not counted.
    if (c->killed || c->nested || c->target != target.GetHandle()) continue;
    c->Kill(complete);
    ++n;
  }
  return n;
}

Tween Tween::SetEase(Ease e) const {
  if (core_) core_->ease = e;
  return *this;
}
Tween Tween::SetLoops(int loops, LoopType type) const {
  if (core_) {
    // Any negative count means endless, and 0 is raised to one play.
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
  }
  return *this;
}
Tween Tween::SetUpdate(bool unscaledTime) const {
  if (core_) core_->unscaled = unscaledTime;
  return *this;
}
Tween Tween::SetDelay(float seconds) const {
  if (core_) core_->delay = tween_detail::Seconds(seconds);
  return *this;
}
Tween Tween::SetAutoKill(bool autoKill) const {
  if (core_) core_->autoKill = autoKill;
  return *this;
}
Tween Tween::OnComplete(std::function<void()> callback) const {
  if (core_) core_->onComplete = std::move(callback);
  return *this;
}

void Tween::Play() const {
  if (core_ && !core_->killed) core_->playing = true;
}
void Tween::Pause() const {
  if (core_) core_->playing = false;
}
void Tween::Restart() const {
  if (core_) core_->Restart();
}
void Tween::Kill(bool complete) const {
  if (core_) core_->Kill(complete);
}
void Tween::Complete() const {
  if (core_) core_->CompleteNow();
}
bool Tween::IsActive() const { return core_ && !core_->killed; }
bool Tween::IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
bool Tween::IsComplete() const { return core_ && core_->complete; }
float Tween::Duration() const { return core_ ? static_cast<float>(core_->LoopDuration()) : 0; }
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->position) : 0; }

Sequence Sequence::Create() {
  auto c = std::make_shared<tween_detail::SequenceCore>();
  c->ease = Ease::kLinear;  // a sequence's own clock runs straight
  tween_detail::Register(c);
  return Sequence(c);
}

namespace {
// The unchecked cast holds because a non-empty Sequence comes only from Create, which makes a
// SequenceCore.
tween_detail::SequenceCore* Seq(const std::shared_ptr<Core>& c) {
  return static_cast<tween_detail::SequenceCore*>(c.get());
}
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
  if (!core_) return *this;
  auto* s = Seq(core_);
  // Read before Add, which may lengthen the sequence.
  double start = s->duration;
  s->lastStart = start;
  s->Add(t.core_, start);
  return *this;
}

// Leaves lastStart alone, so several joined tweens share one start; with nothing appended yet they
// start at 0.
Sequence& Sequence::Join(const Tween& t) {
  if (!core_) return *this;
  auto* s = Seq(core_);
  s->Add(t.core_, s->lastStart);
  return *this;
}

// A time past the end leaves a gap and lengthens the sequence, so a later Append follows the
// inserted tween.
Sequence& Sequence::Insert(float at, const Tween& t) {
  if (!core_) return *this;
  Seq(core_)->Add(t.core_, tween_detail::Seconds(at));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!core_) return *this;
  // Not registered, since the sequence alone moves it.
  auto c = std::make_shared<tween_detail::IntervalCore>();
  c->duration = tween_detail::Seconds(seconds);
  auto* s = Seq(core_);
  s->lastStart = s->duration;
  s->Add(c, s->duration);
  return *this;
}

// A zero-length part finishes as soon as forward play reaches its start, and that completion runs
// the callback. It takes no time, so the next Append starts at the same moment.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (!core_) return *this;
  auto c = std::make_shared<tween_detail::IntervalCore>();
  c->onComplete = std::move(callback);
  auto* s = Seq(core_);
  s->lastStart = s->duration;
  s->Add(c, s->duration);
  return *this;
}

}  // namespace plat
