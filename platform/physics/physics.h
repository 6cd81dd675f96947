#pragma once
// The physics module: bodies, colliders, contacts, queries and settings.

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/queries.h"
#include "platform/physics/rigid_body.h"
