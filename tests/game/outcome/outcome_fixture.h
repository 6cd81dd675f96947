#pragma once
// Outcome volumes and sign rows on the racer fixture's courses: trigger
// boxes with a component of choice, a counter of trigger entries, and a
// fail zone that records the finish-screen requests it makes.

#include "game/outcome/any_destroyer.h"
#include "game/outcome/multiplier_sign.h"
#include "game/outcome/success_fail_colliders.h"
#include "game/racer/racer_fixture.h"

#include "platform/core/type_builder.h"

namespace outcome_test {
using namespace plat;
using namespace tulvane::brindle;

// Counts the entries of one collider into the volume it sits on.
class EntryCounter : public Component {
  PLAT_COMPONENT(EntryCounter, Component)
 public:
  Ref<Collider> of;
  int entries = 0;
  void OnTriggerEnter(Collider& other) override {
    if (&other == of.Get()) ++entries;
  }
};

template <class Base>
class RecordingZone : public Base {
  PLAT_COMPONENT(RecordingZone, Base)
 public:
  int finishScreens = 0;

 protected:
  void OpenFinishScreen() override { ++finishScreens; }
};

class OutcomeFixture : public racer_test::RacerFixture {
 protected:
  // A trigger box centred at `center` carrying a T.
  template <class T>
  T* Volume(const char* name, Vec3 center, Vec3 size) {
    Object* o = w.CreateObject(name);
    o->Tf().SetPosition(center);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize(size);
    return o->AddComponent<T>();
  }

  EntryCounter* CountEntries(Component* volume, Object* racer) {
    auto* c = volume->Obj().AddComponent<EntryCounter>();
    c->of = racer->GetComponent<Collider>();
    return c;
  }

  Object* Confetti(Vec3 at) {
    return Instantiate(AssetDatabase::Load<Template>("templates/confetti.json"), at, Identity());
  }

  static int Constraints(Object* r) { return r->GetComponent<RigidBody>()->Constraints(); }
};

}  // namespace outcome_test
