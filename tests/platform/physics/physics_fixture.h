#pragma once
// A small headless physics context: a world, helpers to make boxes and
// capsule bodies, stepping by seconds, and a component recording contacts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace plat::testing {

// Records every contact callback as "enter:Other", "exit:Other" or
// "collide:Other" (the other collider's object name).
class ContactLog : public Component {
  PLAT_COMPONENT(ContactLog, Component)

 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;
  std::function<void(Collider&)> onEnter;
  std::function<void(const Collision&)> onCollision;

  void OnTriggerEnter(Collider& other) override {
    events.push_back("enter:" + other.Obj().Name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override { events.push_back("exit:" + other.Obj().Name()); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("collide:" + c.object->Name());
    collisions.push_back(c);
    if (onCollision) onCollision(c);
  }
};

// Moves its object by its transform every frame, the way racers move.
class Walker : public Component {
  PLAT_COMPONENT(Walker, Component)

 public:
  Vec3 speed{0};
  void Update() override {
    Tf().SetPosition(Tf().Position() + speed * GetWorld().GetClock().deltaTime);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  World world;

  PhysicsSettings& Settings() { return PhysicsWorld::Of(world).Settings(); }

  Object* Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false,
              Transform* parent = nullptr) {
    Object* o = world.CreateObject(name, parent);
    o->Tf().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
  }

  // A dynamic (or kinematic) upright capsule body, 2 high and 0.5 in radius.
  Object* CapsuleBody(const std::string& name, Vec3 position, bool kinematic = false,
                      bool gravity = true) {
    Object* o = world.CreateObject(name);
    o->Tf().SetPosition(position);
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(2);
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetKinematic(kinematic);
    rb->SetUseGravity(gravity);
    rb->SetConstraints(RigidBody::kFreezeRotation);
    return o;
  }

  void Step(double seconds) {
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60);
  }

  static int Count(const ContactLog* log, const std::string& event) {
    int n = 0;
    for (auto& e : log->events) n += e == event ? 1 : 0;
    return n;
  }
};

}  // namespace plat::testing
