/*
 * Stores the points of a 2D edge chain and exposes them as a property; a change notifies no
 * physics world.
 */
#include "platform/physics/edge_collider_2d.h"

#include "platform/core/type_builder.h"

namespace plat {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
}

void EdgeCollider2D::Declare(TypeBuilder<EdgeCollider2D>& t) {
  t.Property("points", &EdgeCollider2D::Points, &EdgeCollider2D::SetPoints).Range(-1e6, 1e6);
}

PLAT_REGISTER(EdgeCollider2D);

}  // namespace plat
