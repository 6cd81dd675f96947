#pragma once
// Target controllers decide where a computer-driven character (the owner)
// heads next: the game's movement code asks for the next target, steers to
// TargetPosition each frame and asks whether the owner has arrived.

#include <cstdint>

#include "platform/core/math.h"

namespace plat {
class Transform;
}

namespace tulvane::ai {

enum class KelAITargetMode : std::int32_t {
  MoveTargetWithoutNotice = 0,
  RandomTarget = 1,
  SequentialRandomTarget = 2,
};

class IKelAITargetController {
 public:
  virtual ~IKelAITargetController() = default;
  // None until Initialize, or once the object is gone.
  virtual plat::Transform* Owner() const = 0;
  virtual plat::Transform* Target() const = 0;
  virtual plat::Vec3 TargetPosition() const = 0;
  virtual void Initialize(plat::Transform* owner) = 0;
  virtual plat::Transform* GoToLast() = 0;
  virtual plat::Transform* GoToNext() = 0;
  virtual void GoToPosition(plat::Vec3 position) = 0;
  virtual bool IsReachedToTargetPosition(float stoppingDistance) = 0;
};

// Distance in the horizontal plane (x and z only).
float HorizontalDistance(plat::Vec3 a, plat::Vec3 b);

}  // namespace tulvane::ai
