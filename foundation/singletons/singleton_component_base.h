#pragma once
// Scene services reached through the instance that was created last:
//
//   class PavScenarioController : public tulvane::SingletonComponentBase<PavScenarioController> {
//     PLAT_COMPONENT(PavScenarioController, tulvane::SingletonComponentBase<PavScenarioController>)
//     ...
//   };
//   PavScenarioController::Instance()   // none until one was created
//
// Each instance, when it is created (its Awake), points Instance at the
// first TConcrete on its own object, read on the first use. A subclass that
// overrides Awake calls Super::Awake() first. The continuous form also keeps
// its object through scene loads. Instance reads as none once that
// component is destroyed. The holder lives in the current world.

#include <type_traits>

#include "foundation/singletons/declared_type.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace tulvane {

namespace singleton_detail {
template <class TInstance, class TConcrete>
struct LastCreatedHolder {
  bool present = false;    // an instance has been created
  bool evaluated = false;  // its object has been asked for TConcrete
  plat::Ref<plat::Object> owner;
  plat::Ref<TConcrete> value;
};
}  // namespace singleton_detail

template <class TInstance, class TConcrete = TInstance>
class SingletonComponentBase : public plat::Component {
  PLAT_COMPONENT(SingletonComponentBase, plat::Component)

 public:
  // The service, or none before any instance was created.
  static TInstance* Instance() {
    static_assert(std::is_base_of_v<TInstance, TConcrete> && KelDeclaresOwnType<TConcrete>,
                  "TConcrete derives from TInstance and declares PLAT_COMPONENT");
    auto& h = Holder();
    if (!h.present) return nullptr;
    if (!h.evaluated) {
      h.evaluated = true;
      if (plat::Object* o = h.owner.Get()) h.value = o->GetComponent<TConcrete>();
    }
    return h.value.Get();
  }

  // The creation step: a new holder for this instance's object.
  void Awake() override {
    auto& h = Holder();
    h = {};
    h.present = true;
    h.owner = &Obj();
  }

 private:
  static singleton_detail::LastCreatedHolder<TInstance, TConcrete>& Holder() {
    return plat::World::Get().Local<singleton_detail::LastCreatedHolder<TInstance, TConcrete>>();
  }
};

template <class TInstance, class TConcrete = TInstance>
class ContinuousSingletonComponentBase : public SingletonComponentBase<TInstance, TConcrete> {
  using Base = SingletonComponentBase<TInstance, TConcrete>;
  PLAT_COMPONENT(ContinuousSingletonComponentBase, Base)

 public:
  void Awake() override {
    Base::Awake();
    this->GetWorld().MarkSurvivesSceneLoad(&this->Obj());
  }
};

}  // namespace tulvane
