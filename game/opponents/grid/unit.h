#pragma once
// Walks to a target over a pathfinding grid: asks for a path, asks again
// whenever the target has moved more than half a unit (checked every 0.2 s),
// and follows the newest path, turning smoothly at its turn boundaries and
// slowing down over the last stretch.

#include <memory>
#include <vector>

#include "game/opponents/grid/path.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace tulvane::brindle {

class Unit : public plat::Component {
  PLAT_COMPONENT(Unit, plat::Component)
 public:
  static constexpr float minPathUpdateTime = 0.2f;
  static constexpr float pathUpdateMoveThreshold = 0.5f;

  plat::Ref<plat::Object> target;
  float speed = 20;
  float turnSpeed = 3;
  float turnDst = 5;
  float stoppingDst = 10;

  static void Declare(plat::TypeBuilder<Unit>& t);

  void Start() override;
  virtual void OnPathFound(const std::vector<plat::Vec3>& waypoints, bool pathSuccessful);

  const Path* CurrentPath() const { return path_.get(); }
  bool IsFollowing() const { return isFollowing_; }
  // Paths received, successful or not.
  int PathsReceived() const { return pathsReceived_; }

 protected:
  virtual plat::Routine UpdatePath();
  virtual plat::Routine FollowPath();

 private:
  void Request();
  std::shared_ptr<Path> path_;
  bool isFollowing_ = false;
  int pathsReceived_ = 0;
};

}  // namespace tulvane::brindle
