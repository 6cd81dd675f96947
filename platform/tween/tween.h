#pragma once
// Tweens: a value moved from where it is to a target over some seconds,
// eased, driven by the engine after the frame updates.
//
//   plat::Sequence s = plat::Sequence::Create();
//   s.Append(plat::Tween::Move(tf, up, 0.25f))
//       .Append(plat::Tween::Scale(tf, 0.5f, 0.2f))
//       .Join(plat::Tween::LocalRotate(tf, {-105, 180, 0}, 0.2f));
//   s.OnComplete([] { ... });
//
// A tween starts playing on its own: it takes its start values at its
// first update (inside a sequence, when the sequence reaches it), and its
// clock starts with the frame after the one it was made in. It runs on
// game time unless SetUpdate(true) puts it on unscaled time. A tween whose
// target object is destroyed stops quietly, without its completion
// callback. A finished tween is killed unless SetAutoKill(false).
// Handles are cheap to copy; an empty handle ignores every call.

#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/tween/ease.h"

namespace plat {

class Object;
class Transform;

enum class LoopType { kRestart, kYoyo };

namespace tween_detail {
class Core;
}

class Tween {
 public:
  Tween() = default;

  // The facility needs no set-up; kept for code that initialises it.
  static void Init() {}

  static Tween Move(Transform& target, Vec3 worldPosition, float seconds);
  static Tween LocalMove(Transform& target, Vec3 localPosition, float seconds);
  // Turns the shortest way to the rotation given as Euler degrees.
  static Tween LocalRotate(Transform& target, Vec3 eulerDegrees, float seconds);
  static Tween LocalRotate(Transform& target, Quat rotation, float seconds);
  static Tween Scale(Transform& target, Vec3 localScale, float seconds);
  static Tween Scale(Transform& target, float uniformScale, float seconds);
  // Any float through accessors (a canvas group's alpha, a volume). With an
  // owner, the tween stops quietly once the owner is destroyed.
  static Tween Float(std::function<float()> get, std::function<void(float)> set, float to,
                     float seconds, const Object* owner = nullptr);

  // Kills the running tweens that target `target`; the count killed.
  static int KillAll(const Object& target, bool complete = false);

  Tween SetEase(Ease ease) const;
  // -1 loops for ever. Loops count whole plays: 2 plays twice.
  Tween SetLoops(int loops, LoopType type = LoopType::kRestart) const;
  Tween SetUpdate(bool unscaledTime) const;
  Tween SetDelay(float seconds) const;
  Tween SetAutoKill(bool autoKill) const;
  Tween OnComplete(std::function<void()> callback) const;

  void Play() const;
  void Pause() const;
  // Back to the start values and playing from the beginning.
  void Restart() const;
  // Stops for good; with complete, first jumps to the end and runs the
  // completion callback.
  void Kill(bool complete = false) const;
  // Jumps to the end and completes (killed too, unless auto-kill is off).
  void Complete() const;

  bool IsActive() const;  // made and not killed
  bool IsPlaying() const;
  bool IsComplete() const;
  // One play, without delay or loops.
  float Duration() const;
  // Time since the start, delay included.
  float Elapsed() const;
  explicit operator bool() const { return core_ != nullptr; }

 protected:
  explicit Tween(std::shared_ptr<tween_detail::Core> core) : core_(std::move(core)) {}
  std::shared_ptr<tween_detail::Core> core_;
  friend class Sequence;
};

// Tweens played one after another (Append) or together (Join). Appending a
// tween hands it to the sequence: it no longer plays on its own. When the
// target of a part is destroyed, the whole sequence stops quietly.
class Sequence : public Tween {
 public:
  static Sequence Create();
  Sequence() = default;

  // After everything already in the sequence.
  Sequence& Append(const Tween& tween);
  // At the same time as the last appended (or joined) one.
  Sequence& Join(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  // At a given time from the start of the sequence.
  Sequence& Insert(float atSeconds, const Tween& tween);

 private:
  explicit Sequence(std::shared_ptr<tween_detail::Core> core) : Tween(std::move(core)) {}
};

}  // namespace plat
