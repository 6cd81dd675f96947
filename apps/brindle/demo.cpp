// Components of the demo scene (assets/scenes/demo.json): objects moved by
// routines and delayed calls.

#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/scene/loader.h"

namespace brindle_app {
namespace {
using namespace plat;

// Walks round a circle in its frame updates.
class DemoOrbiter : public Component {
  PLAT_COMPONENT(DemoOrbiter, Component)
 public:
  float radius = 3;
  float degreesPerSecond = 90;
  static void Declare(TypeBuilder<DemoOrbiter>& t) {
    t.Field("radius", &DemoOrbiter::radius).Field("degreesPerSecond", &DemoOrbiter::degreesPerSecond);
  }
  void Update() override {
    // The angle grows by degrees per second times the frame's time, so the pace does not depend on
    // the frame rate: at the default 90 a full circle takes 4 seconds.
    angle_ += degreesPerSecond * Time::DeltaTime();
    float a = angle_ * kDeg2Rad;
    // Only x and z come from the circle. The height is read back and written unchanged, so the
    // object stays at the level it was placed at, circling its parent's origin.
    Tf().SetLocalPosition({radius * std::cos(a), Tf().LocalPosition().y, radius * std::sin(a)});
    // The angle is negated because the position turns from +x towards +z, while a positive turn
    // about up goes from +z towards +x. With the minus sign the object's own x axis keeps pointing
    // outward from the centre.
    Tf().SetLocalRotation(AngleAxis(-angle_, axis::kUp));
  }

 private:
  float angle_ = 0;
};
PLAT_REGISTER(DemoOrbiter);

// Hops up and down in a routine: up, wait, down, wait, again.
class DemoHopper : public Component {
  PLAT_COMPONENT(DemoHopper, Component)
 public:
  float height = 1;
  float pause = 0.5f;
  int hops = 0;
  static void Declare(TypeBuilder<DemoHopper>& t) {
    t.Field("height", &DemoHopper::height).Field("pause", &DemoHopper::pause).Field("hops", &DemoHopper::hops);
  }
  void Start() override { StartRoutine("Hop", HopRoutine()); }

 private:
  Routine HopRoutine() {
    // Read once, before the loop: each hop is measured from this resting place, so rounding in one
    // hop cannot carry over into the next.
    Vec3 base = Tf().LocalPosition();
    for (;;) {
      for (int i = 1; i <= 10; ++i) {
        // Half a sine wave in ten steps: step 5 reaches the full height and step 10 is back at the
        // base. One step is taken per frame, so a hop lasts ten frames at any frame rate, and only
        // the pause is timed in seconds.
        Tf().SetLocalPosition(base + Vec3(0, height * std::sin(i * kPi / 10), 0));
        co_await NextFrame{};
      }
      ++hops;
      co_await WaitForSeconds{pause};
    }
  }
};
PLAT_REGISTER(DemoHopper);

// Moves forward and removes itself after a while.
class DemoMover : public Component {
  PLAT_COMPONENT(DemoMover, Component)
 public:
  float speed = 2;
  float lifetime = 1.5f;
  static void Declare(TypeBuilder<DemoMover>& t) {
    t.Field("speed", &DemoMover::speed).Field("lifetime", &DemoMover::lifetime);
  }
  // The removal is scheduled once, with the lifetime held at that moment. At the default speed and
  // lifetime a mover covers about 3 units.
  void Start() override { GetWorld().Destroy(&Obj(), lifetime); }
  void Update() override { Tf().Translate(axis::kForward * speed * Time::DeltaTime()); }
};
PLAT_REGISTER(DemoMover);

// Spawns movers through a repeating delayed call by name.
class DemoSpawner : public Component {
  PLAT_COMPONENT(DemoSpawner, Component)
 public:
  float interval = 0.5f;
  int spawned = 0;
  std::shared_ptr<Template> spark;
  static void Declare(TypeBuilder<DemoSpawner>& t) {
    t.Field("interval", &DemoSpawner::interval).Field("spawned", &DemoSpawner::spawned).Field("spark", &DemoSpawner::spark);
    // Start asks for the repeating call by this string, so the two spellings must stay the same.
    t.Method("Spawn", &DemoSpawner::Spawn);
  }
  void Start() override { InvokeRepeating("Spawn", 0, interval); }
  void Spawn() {
    ++spawned;
    Object* o;
    if (spark) {
      o = Instantiate(spark, &Tf());
    } else {
      o = GetWorld().CreateObject("Spark", &Tf());
      o->AddComponent<DemoMover>();
    }
    // The count was raised first, so the first spark is turned 37 degrees and the second 74. As 37
    // and 360 share no factor, a heading comes round again only after 360 sparks. This also
    // replaces any rotation the template had.
    o->Tf().SetLocalRotation(AngleAxis(spawned * 37.0f, axis::kUp));
  }
};
PLAT_REGISTER(DemoSpawner);
}  // namespace

}  // namespace brindle_app
