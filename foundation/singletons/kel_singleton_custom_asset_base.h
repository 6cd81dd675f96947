#pragma once
// A data asset reached by type: the first loaded asset of T, else a new one
// made in memory, kept in the current world.
//
//   class GameTunables : public tulvane::KelSingletonCustomAssetBase<GameTunables> {
//     PLAT_ASSET(GameTunables, tulvane::KelSingletonCustomAssetBase<GameTunables>)
//     ...
//   };
//   GameTunables::Instance()->...

#include <memory>
#include <type_traits>

#include "foundation/singletons/declared_type.h"
#include "platform/core/asset.h"
#include "platform/core/world.h"

namespace tulvane {

namespace singleton_detail {
template <class T>
struct ResolvedAsset {
  std::shared_ptr<T> value;
};
}  // namespace singleton_detail

template <class T>
class KelSingletonCustomAssetBase : public plat::Asset {
  PLAT_ASSET(KelSingletonCustomAssetBase, plat::Asset)

 public:
  static T* Instance() {
    static_assert(std::is_base_of_v<KelSingletonCustomAssetBase, T> &&
                      std::is_default_constructible_v<T> && KelDeclaresOwnType<T>,
                  "T derives from this base, is default-constructible and declares PLAT_ASSET");
    auto& r = plat::World::Get().Local<singleton_detail::ResolvedAsset<T>>();
    if (!r.value) r.value = plat::AssetDatabase::FirstLoaded<T>();
    if (!r.value) r.value = std::make_shared<T>();
    return r.value.get();
  }
};

}  // namespace tulvane
