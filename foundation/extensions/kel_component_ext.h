#pragma once
// Component and object shortcuts: adding, finding or testing for a
// component type, the nearest of a list, and type tests.

#include <glm/geometric.hpp>
#include <span>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace tulvane {

class KelSceneObjectExt {
 public:
  template <class T>
  static T* GetOrAddComponent(plat::Object& o) {
    if (T* t = o.GetComponent<T>()) return t;
    return o.AddComponent<T>();
  }
  template <class T>
  static bool HasComponent(const plat::Object& o) {
    return o.GetComponent<T>() != nullptr;
  }
};

class KelComponentExt {
 public:
  template <class T>
  static T* AddComponent(const plat::Component& c) {
    return c.Obj().AddComponent<T>();
  }
  template <class T>
  static T* GetOrAddComponent(const plat::Component& c) {
    return KelSceneObjectExt::GetOrAddComponent<T>(c.Obj());
  }
  template <class T>
  static bool HasComponent(const plat::Component& c) {
    return KelSceneObjectExt::HasComponent<T>(c.Obj());
  }
  // The one of `list` whose object is nearest to `src`; the first of equal
  // distances; none for an empty list.
  template <class T>
  static T* GetSoClosest(const plat::Component& src, std::span<T* const> list) {
    T* best = nullptr;
    float bestDistance = 0;
    plat::Vec3 at = src.Tf().Position();
    for (T* c : list) {
      if (!c) continue;
      float d = glm::distance(at, c->Tf().Position());
      if (!best || d < bestDistance) {
        best = c;
        bestDistance = d;
      }
    }
    return best;
  }
};

class KelObjectExt {
 public:
  template <class T, class U>
  static bool Is(const U* o) {
    return dynamic_cast<const T*>(o) != nullptr;
  }
  template <class T, class U>
  static bool IsNot(const U* o) {
    return !Is<T>(o);
  }
};

}  // namespace tulvane
