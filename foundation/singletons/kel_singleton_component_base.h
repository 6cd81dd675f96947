#pragma once
// Services found or created by type on first use:
//
//   class PavLevelManager
//       : public tulvane::KelContinuousSingletonComponentBase<PavLevelManager> {
//     PLAT_COMPONENT(PavLevelManager,
//     tulvane::KelContinuousSingletonComponentBase<PavLevelManager>)
//     ...
//   };
//   PavLevelManager::Instance()->LoadCurrentLevel();
//
// The first read of Instance looks for an active TConcrete in the loaded
// scenes and uses it as it is; failing that it makes an object named after
// the component's Name (or the class name), adds a TConcrete and calls its
// Initialize(). The result is kept in the current world and used until its
// component is destroyed; the next read then resolves again (a scene-bound
// service is never handed out dead). The continuous form keeps its object
// through scene loads (a subclass that overrides Awake calls Super::Awake()).
// A second continuous instance (the same scene loaded twice) is not
// detected: Instance keeps the first one it resolved.
//
// With two type arguments, callers reach the service as TInstance (an
// interface) while TConcrete, which derives from it, is found or made.

#include <string>
#include <type_traits>

#include "foundation/singletons/declared_type.h"
#include "foundation/singletons/initializable.h"
#include "foundation/singletons/type_name.h"
#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace tulvane {

namespace singleton_detail {
template <class TInstance, class TConcrete>
struct ResolvedInstance {
  plat::Ref<TConcrete> value;
  bool resolving = false;
};
}  // namespace singleton_detail

template <class TInstance, class TConcrete = TInstance>
class KelSingletonComponentBase : public plat::Component,
                                  public IKelInitializable<>,
                                  public IKelNamable {
  PLAT_COMPONENT(KelSingletonComponentBase, plat::Component)

 public:
  static TInstance* Instance() {
    static_assert(std::is_base_of_v<KelSingletonComponentBase, TConcrete> &&
                      std::is_base_of_v<TInstance, TConcrete> &&
                      std::is_default_constructible_v<TConcrete> && KelDeclaresOwnType<TConcrete>,
                  "TConcrete derives from this base and TInstance, is default-constructible "
                  "and declares PLAT_COMPONENT");
    auto& r = plat::World::Get().Local<singleton_detail::ResolvedInstance<TInstance, TConcrete>>();
    if (TConcrete* alive = r.value.Get()) return alive;
    // The service's own set-up read Instance: there is nothing to give yet.
    if (r.resolving)
      throw plat::Error(KelShortTypeName<TConcrete>() + ": Instance read while it is being made");
    r.resolving = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{r.resolving};
    r.value = Resolve();
    return r.value.Get();
  }

  bool IsInitialized() const override { return isInitialized_; }
  void Initialize() override { SetIsInitialized(true); }
  const std::string& Name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }

 protected:
  virtual void SetIsInitialized(bool value) { isInitialized_ = value; }

 private:
  static TConcrete* Resolve() {
    plat::World& w = plat::World::Get();
    if (auto* found = w.FindObjectOfType<TConcrete>()) return found;
    plat::Object* o = w.CreateObject(KelShortTypeName<TConcrete>());
    auto* c = o->AddComponent<TConcrete>();
    if (c->IsDestroyed()) return nullptr;
    if (!c->Name().empty()) o->SetName(c->Name());
    c->Initialize();
    return c;
  }

  bool isInitialized_ = false;
  std::string name_;
};

template <class TInstance, class TConcrete = TInstance>
class KelContinuousSingletonComponentBase : public KelSingletonComponentBase<TInstance, TConcrete> {
  using Base = KelSingletonComponentBase<TInstance, TConcrete>;
  PLAT_COMPONENT(KelContinuousSingletonComponentBase, Base)

 public:
  // The creation step: the object survives scene loads.
  void Awake() override {
    Base::Awake();
    this->GetWorld().MarkSurvivesSceneLoad(&this->Obj());
  }
};

}  // namespace tulvane
