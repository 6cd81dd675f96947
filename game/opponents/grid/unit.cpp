/*
 * Moves an object along paths to a target and asks for a new path when the target has moved far
 * enough. Two routines share the work: UpdatePath watches the target and sends requests, while
 * FollowPath steers along the latest path. OnPathFound links them, storing each successful result
 * in path_ and restarting the follower.
 */
#include "game/opponents/grid/unit.h"

#include <fmt/format.h>

#include "game/opponents/grid/path_request_manager.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {
namespace {
plat::Quat HorizontalLook(plat::Vec3 from, plat::Vec3 to, plat::Quat fallback) {
  plat::Vec3 d = to - from;
  d.y = 0;
  // Points directly above one another leave no horizontal direction to look along, so the caller's
  // rotation is kept.
  if (glm::dot(d, d) < 1e-12f) return fallback;
  return plat::LookRotation(d);
}

// Linear blend of two rotations, renormalised (the shorter way round).
plat::Quat Blend(plat::Quat a, plat::Quat b, float t) {
  // Callers pass frame time times turnSpeed, which can exceed 1 in a long frame; the clamp stops
  // the turn at b.
  t = plat::Clamp01(t);
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(a * (1 - t) + b * t);
}
}  // namespace

PLAT_REGISTER(Unit);

void Unit::Declare(plat::TypeBuilder<Unit>& t) {
  t.Field("target", &Unit::target)
      .Field("speed", &Unit::speed)
      .Range(0, 1000)
      .Field("turnSpeed", &Unit::turnSpeed)
      .Range(0, 1000)
      .Field("turnDst", &Unit::turnDst)
      .Range(0, 1000)
      .Field("stoppingDst", &Unit::stoppingDst)
      .Range(0, 1000);
}

void Unit::Start() {
  StartRoutine(UpdatePath());
}

void Unit::Request() {
  // The result arrives in a later frame, when this unit may be gone, so the callback checks the
  // reference before using it.
  plat::Ref<Unit> self = this;
  PathRequestManager::RequestPath(GetWorld(), {Tf().Position(), target->Tf().Position(),
                                               [self](const std::vector<plat::Vec3>& w, bool ok) {
                                                 if (Unit* u = self.Get()) u->OnPathFound(w, ok);
                                               }});
}

plat::Routine Unit::UpdatePath() {
  if (!target) throw plat::MissingReferenceError("Unit: no target on " + Obj().Name());
  if (plat::Time::TimeSinceLevelLoad() < 0.3) co_await plat::WaitForSeconds{0.3f};
  Request();
  plat::Vec3 targetPosOld = target->Tf().Position();
  const float sqrMoveThreshold = pathUpdateMoveThreshold * pathUpdateMoveThreshold;
  for (;;) {
    co_await plat::WaitForSeconds{minPathUpdateTime};
    // The target may have been destroyed during the wait.
    if (!target) co_return;
    plat::Vec3 moved = target->Tf().Position() - targetPosOld;
    float sqrMoved = glm::dot(moved, moved);
    plat::Log::Debug(fmt::format("{}    {}", sqrMoved, sqrMoveThreshold));
    // Measured from where the target stood at the last request, so slow drift adds up. With a
    // threshold of 0.5, steps of 0.3 give 0.09, then 0.36, which passes 0.25.
    if (sqrMoved > sqrMoveThreshold) {
      Request();
      targetPosOld = target->Tf().Position();
    }
  }
}

void Unit::OnPathFound(const std::vector<plat::Vec3>& waypoints, bool pathSuccessful) {
  ++pathsReceived_;
  // A failed search leaves the unit on the path it already follows.
  if (!pathSuccessful) return;
  path_ = std::make_shared<Path>(waypoints, Tf().Position(), turnDst, stoppingDst);
  // The old follower must stop first, or two routines would move the object in the same frame.
  StopRoutine("FollowPath");
  StartRoutine("FollowPath", FollowPath());
}

plat::Routine Unit::FollowPath() {
  std::shared_ptr<Path> path = path_;  // a newer path restarts this routine
  isFollowing_ = true;
  std::size_t index = 0;
  Tf().SetRotation(HorizontalLook(Tf().Position(), path->lookPoints[0], Tf().Rotation()));
  float speedPercent = 1;
  while (isFollowing_) {
    plat::Vec2 p = ToXZ(Tf().Position());
    // A loop, since one frame's movement may cross several boundaries.
    while (path->turnBoundaries[index].HasCrossedLine(p)) {
      if (static_cast<int>(index) == path->finishLineIndex) {
        // Past the finish line: the crossing stays true, so leave the loop.
        isFollowing_ = false;
        break;
      }
      ++index;
    }
    if (isFollowing_) {
      // The test on stoppingDst also guards the division below. At 2 units from the finish line
      // with a stoppingDst of 10, the unit moves at 0.2 of its speed.
      if (static_cast<int>(index) >= path->slowDownIndex && stoppingDst > 0) {
        speedPercent = plat::Clamp01(
            path->turnBoundaries[static_cast<std::size_t>(path->finishLineIndex)].DistanceFromPoint(
                p) /
            stoppingDst);
        // Speed shrinks with the distance left, so without this cut-off the unit would creep
        // towards the line without crossing it.
        if (speedPercent < 0.01f) isFollowing_ = false;
      }
      plat::Quat look = HorizontalLook(Tf().Position(), path->lookPoints[index], Tf().Rotation());
      Tf().SetRotation(Blend(Tf().Rotation(), look, plat::Time::DeltaTime() * turnSpeed));
      // Movement follows the object's own forward after the partial turn, which rounds the
      // corners.
      Tf().Translate(plat::axis::kForward * (plat::Time::DeltaTime() * speed * speedPercent),
                     plat::Space::kSelf);
    }
    co_await plat::NextFrame{};
  }
}

}  // namespace tulvane::brindle
