/*
 * Steers an object over the navigation mesh by way of a slot in its world's NavigationWorld.
 * Enabling registers the component, TryPlace claims a slot once there is a mesh, and ApplyToObject
 * copies the slot's motion back to the transform. A negative slot_ means not placed: position,
 * velocity and destination are then kept in the component, and TryPlace hands them over later.
 * Parameter setters store their value first and pass it on only when a slot exists.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace plat {

PLAT_REGISTER(NavMeshAgent);

// "destination" is bound to SetDestinationPoint, which stores the point unsnapped, and is declared
// before "hasDestination", whose setter requests a path to whatever destination_ holds at that
// moment.
void NavMeshAgent::Declare(TypeBuilder<NavMeshAgent>& t) {
  t.Property("speed", &NavMeshAgent::Speed, &NavMeshAgent::SetSpeed)
      .Range(0, 1000)
      .Property("angularSpeed", &NavMeshAgent::AngularSpeed, &NavMeshAgent::SetAngularSpeed)
      .Range(0, 36000)
      .Property("acceleration", &NavMeshAgent::Acceleration, &NavMeshAgent::SetAcceleration)
      .Range(0, 10000)
      .Property("radius", &NavMeshAgent::Radius, &NavMeshAgent::SetRadius)
      .Range(0, 1000)
      .Property("height", &NavMeshAgent::Height, &NavMeshAgent::SetHeight)
      .Range(0, 1000)
      .Property("obstacleAvoidance", &NavMeshAgent::ObstacleAvoidance,
                &NavMeshAgent::SetObstacleAvoidance)
      .Range(0, 4)
      .Property("updatePosition", &NavMeshAgent::UpdatePosition, &NavMeshAgent::SetUpdatePosition)
      .Property("updateRotation", &NavMeshAgent::UpdateRotation, &NavMeshAgent::SetUpdateRotation)
      .Property("updateUpAxis", &NavMeshAgent::UpdateUpAxis, &NavMeshAgent::SetUpdateUpAxis)
      .Property("nextPosition", &NavMeshAgent::NextPosition, &NavMeshAgent::SetNextPosition)
      .Range(-1e9, 1e9)
      .Property("velocity", &NavMeshAgent::Velocity, &NavMeshAgent::SetVelocity)
      .Range(-1e5, 1e5)
      .Property("destination", &NavMeshAgent::Destination, &NavMeshAgent::SetDestinationPoint)
      .Range(-1e9, 1e9)
      .Property("hasDestination", &NavMeshAgent::HasDestination, &NavMeshAgent::SetHasDestination);
}

void NavMeshAgent::OnEnable() {
  nav_ = &NavigationWorld::Of(GetWorld());
  nav_->Add(*this);
}

void NavMeshAgent::OnDisable() {
  if (nav_) nav_->Remove(*this);
}

// Does nothing when already placed or without a mesh, so it can be called repeatedly. A position
// held in placeAt_ wins over the transform's.
void NavMeshAgent::TryPlace(NavigationWorld& nav) {
  if (slot_ >= 0 || IsDestroyed() || !nav.Mesh()) return;
  slot_ = nav.Place(placeAt_.value_or(Tf().Position()), params_, false);
  if (slot_ < 0) {
    // The flag keeps repeated failed tries from reporting again each time.
    if (!offMeshReported_) {
      offMeshReported_ = true;
      Vec3 p = Tf().Position();
      GetWorld().ReportError(
          this, "navigation",
          fmt::format("the agent at ({:.2f}, {:.2f}, {:.2f}) is off the navigation mesh (or the "
                      "crowd is full); it stands still",
                      p.x, p.y, p.z)
              .c_str());
    }
    return;
  }
  // Held values are dropped only after a slot was obtained; a failed try leaves them for the next
  // one.
  placeAt_.reset();
  if (placeVelocity_) nav.SetSlotVelocity(slot_, *placeVelocity_);
  placeVelocity_.reset();
  // A mesh built anew keeps the agent heading where it was going.
  if (hasDestination_ && !nav.RequestTarget(slot_, destination_)) hasDestination_ = false;
}

// Snaps the target to the mesh before asking for a path. The stored destination changes only on
// success, so a refused call leaves the previous one in force.
bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!nav_ || slot_ < 0 || !IsFinite(target)) return false;
  std::optional<Vec3> at = nav_->FindNearest(target);
  if (!at || !nav_->RequestTarget(slot_, *at)) return false;
  destination_ = *at;
  hasDestination_ = true;
  return true;
}

// Clearing the flag matters even without a slot, as TryPlace would otherwise resume the trip.
// destination_ stays, so SetHasDestination(true) can head there again.
void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  if (nav_) nav_->ResetTarget(slot_);
}

Vec3 NavMeshAgent::NextPosition() const {
  if (slot_ >= 0) return nav_->SlotPosition(slot_);
  if (placeAt_) return *placeAt_;
  return GetHandle().IsNull() ? Vec3(0) : Tf().Position();  // no object: a bare component
}
Vec3 NavMeshAgent::Velocity() const {
  return slot_ >= 0 ? nav_->SlotVelocity(slot_) : placeVelocity_.value_or(Vec3(0));
}

// Moves a placed agent by giving up its slot and claiming one at p. TryPlace then restores the
// velocity and requests the old destination again. If p is off the mesh, it waits in placeAt_.
void NavMeshAgent::SetNextPosition(Vec3 p) {
  if (!IsFinite(p)) return;
  placeAt_ = p;
  if (slot_ < 0 || !nav_) return;
  // Read before Release, since the velocity belongs to the slot. One already held in
  // placeVelocity_ takes precedence.
  Vec3 v = nav_->SlotVelocity(slot_);
  nav_->Release(slot_);
  Unplace();
  if (!placeVelocity_) placeVelocity_ = v;
  TryPlace(*nav_);
}

// A refused request clears the flag but keeps the point.
void NavMeshAgent::SetDestinationPoint(Vec3 p) {
  if (!IsFinite(p)) return;
  destination_ = p;
  if (hasDestination_ && slot_ >= 0 && nav_ && !nav_->RequestTarget(slot_, p))
    hasDestination_ = false;
}

void NavMeshAgent::SetHasDestination(bool v) {
  if (!v) {
    ResetPath();
    return;
  }
  // Without a slot the wish is only remembered; TryPlace makes the request.
  hasDestination_ = true;
  if (slot_ >= 0 && nav_ && !nav_->RequestTarget(slot_, destination_)) hasDestination_ = false;
}

void NavMeshAgent::SetVelocity(Vec3 v) {
  if (!IsFinite(v)) return;
  if (slot_ >= 0 && nav_) {
    nav_->SetSlotVelocity(slot_, v);
  } else {
    placeVelocity_ = v;
  }
}

void NavMeshAgent::ParamsChanged() {
  if (nav_ && slot_ >= 0) nav_->SetParams(slot_, params_);
}

// Negative and non-finite speeds become 0, and an unchanged value skips the update.
void NavMeshAgent::SetSpeed(float v) {
  v = std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
  if (v == params_.speed) return;
  params_.speed = v;
  ParamsChanged();
}
void NavMeshAgent::SetAcceleration(float v) {
  params_.acceleration = std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
  ParamsChanged();
}
void NavMeshAgent::SetRadius(float v) {
  params_.radius = std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
  ParamsChanged();
}
// The floor of 0.01 keeps the height above zero.
void NavMeshAgent::SetHeight(float v) {
  params_.height = std::isfinite(v) ? std::max(0.01f, v) : 0.01f;
  ParamsChanged();
}
void NavMeshAgent::SetObstacleAvoidance(int quality) {
  params_.obstacleAvoidance = std::clamp(quality, 0, 4);
  ParamsChanged();
}

// The order is position, turn, then upright, so the last step also removes tilt the turn left
// behind.
void NavMeshAgent::ApplyToObject(NavigationWorld& nav, float dt) {
  if (slot_ < 0 || IsDestroyed() || !(updatePosition_ || updateRotation_ || updateUpAxis_)) return;
  Transform& tf = Tf();
  if (updatePosition_) tf.SetPosition(nav.SlotPosition(slot_));
  Vec3 v = nav.SlotVelocity(slot_);
  v.y = 0;
  if (updateRotation_ && glm::length(v) > 1e-3f) {
    // Turn towards the direction of travel, no faster than angularSpeed.
    Quat target = LookRotation(v, updateUpAxis_ ? axis::kUp : tf.Up());
    // Both angles must be in the same unit. With 90 to go, a speed of 120 and dt 0.1, the step is
    // 12 and slerp covers 12/90 of the turn. The tiny-angle test below avoids dividing by almost
    // nothing.
    float angle = AngleBetween(tf.Rotation(), target);
    float step = angularSpeed_ * dt;
    if (angle <= step || angle < 1e-4f) {
      tf.SetRotation(target);
    } else {
      tf.SetRotation(glm::slerp(tf.Rotation(), target, step / angle));
    }
  }
  if (updateUpAxis_) {
    // Upright on the mesh: the heading stays, any tilt goes.
    Vec3 f = tf.Forward();
    // An object facing straight up or down has no heading left here and keeps its rotation.
    f.y = 0;
    if (glm::length(f) > 1e-4f) tf.SetRotation(LookRotation(f, axis::kUp));
  }
}

}  // namespace plat
