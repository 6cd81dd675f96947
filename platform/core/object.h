#pragma once
// Scene objects: a name, a tag, a physics layer, an active flag and a
// transform, carrying components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace plat {

class Scene;
class World;

namespace detail {
// Component type tests through the registry's type chain: far cheaper than
// dynamic_cast across shared libraries, which compares type names. Every
// component type declares PLAT_COMPONENT, so its chain is complete; other
// kinds of T (interfaces) fall back to dynamic_cast.
template <class T>
T* As(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (std::is_base_of_v<Component, T> && requires { T::TypeName(); }) {
    return c->Type().IsA(TypeOf<T>()) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int Layer() const { return layer_; }
  // 0 to 31; other values are refused.
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
  void SetActive(bool active);

  Transform& Tf() { return transform_; }
  const Transform& Tf() const { return transform_; }
  Scene* GetScene() const { return scene_; }
  World& GetWorld() const { return *world_; }
  Handle GetHandle() const { return handle_; }
  bool IsDestroyed() const { return destroyed_; }
  // "Root/Child/Leaf": for messages and state dumps.
  std::string Path() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), TypeOf<T>().phases);
    return raw;
  }
  // By registered type; null for an abstract or non-component type.
  Component* AddComponent(const TypeInfo& type);

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = detail::As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = detail::As<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first. Inactive objects are skipped unless
  // asked for; disabled components are always found.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.Children())
      if (auto* t = ch->Obj().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Object* o = this; o; o = o->transform_.Parent() ? &o->transform_.Parent()->Obj() : nullptr) {
      if (!includeInactive && !o->ActiveInHierarchy()) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  // Objects marked to survive replacing scene loads.
  bool SurvivesSceneLoad() const { return survivesLoad_; }

 private:
  friend class World;
  friend class Transform;
  Object(World& world, std::string name);
  void Attach(std::unique_ptr<Component> c, std::uint32_t phases);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = detail::As<T>(c.get())) out.push_back(t);
    for (Transform* ch : transform_.Children()) ch->Obj().CollectInChildren<T>(out, includeInactive);
  }

  World* world_;
  Scene* scene_ = nullptr;
  Handle handle_{};
  std::size_t slot_ = 0;  // position in the world's object list
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool survivesLoad_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return object_->GetComponentInParent<T>(includeInactive);
}
inline Transform& Component::Tf() const { return object_->Tf(); }
inline World& Component::GetWorld() const { return object_->GetWorld(); }

}  // namespace plat
