#pragma once
// The game's lazy service: the first read finds the one T in the loaded
// scenes or makes it on an object of its own that survives scene loads.
//
//   class SceneLoader : public tulvane::Singleton<SceneLoader> {
//     PLAT_COMPONENT(SceneLoader, tulvane::Singleton<SceneLoader>)
//     ...
//   };
//   SceneLoader::Instance()->LoadNext();
//
// It reports what it did in "[Singleton]" messages: the object it made, the
// one it found, or duplicates (which it keeps, using the first). Once the
// instance's object is destroyed the next read resolves again. After
// application quit it gives none, with a warning on every read. The
// instance, its lock and the quit flag belong to the current world.

#include <mutex>
#include <string>
#include <vector>

#include "foundation/singletons/declared_type.h"
#include "foundation/singletons/type_name.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace tulvane {

namespace singleton_detail {
template <class T>
struct SingletonState {
  plat::Ref<T> instance;
  std::recursive_mutex lock;
  bool applicationIsQuitting = false;
};

// The messages, spelt once.
void LogDestroyedOnQuit(const std::string& typeName);
void LogDuplicates();
void LogCreated(const std::string& typeName, const std::string& objectName);
void LogUsingExisting(const std::string& objectName);
}  // namespace singleton_detail

template <class T>
class Singleton : public plat::Component {
  PLAT_COMPONENT(Singleton, plat::Component)

 public:
  static T* Instance() {
    static_assert(KelDeclaresOwnType<T>, "T declares PLAT_COMPONENT");
    plat::World& w = plat::World::Get();
    auto& s = w.Local<singleton_detail::SingletonState<T>>();
    const std::string& typeName = KelFullTypeName<T>();
    if (s.applicationIsQuitting) {
      singleton_detail::LogDestroyedOnQuit(typeName);
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!s.instance) {
      std::vector<T*> all = w.FindObjectsOfType<T>();
      s.instance = all.empty() ? nullptr : all.front();
      if (all.size() > 1) {
        singleton_detail::LogDuplicates();
        return s.instance.Get();
      }
      if (!s.instance) {
        plat::Object* o = w.CreateObject({});
        T* made = o->AddComponent<T>();
        s.instance = made;
        o->SetName("(singleton) " + typeName);
        w.MarkSurvivesSceneLoad(o);
        singleton_detail::LogCreated(typeName, o->Name());
      } else {
        singleton_detail::LogUsingExisting(s.instance->Obj().Name());
      }
    }
    return s.instance.Get();
  }

  // From now on this world's Instance gives none.
  void OnApplicationQuit() override {
    GetWorld().template Local<singleton_detail::SingletonState<T>>().applicationIsQuitting = true;
  }
};

}  // namespace tulvane
