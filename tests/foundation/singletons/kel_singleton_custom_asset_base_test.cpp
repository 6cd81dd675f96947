/*
 * Checks that a singleton asset is taken from the asset database when one is loaded and is
 * otherwise made in memory with its default values, the same object being given on later reads.
 */
#include "foundation/singletons/kel_singleton_custom_asset_base.h"

#include <gtest/gtest.h>

#include <memory>
#include "platform/core/type_builder.h"

namespace singletons_test {

class Tunables : public tulvane::KelSingletonCustomAssetBase<Tunables> {
  PLAT_ASSET(Tunables, tulvane::KelSingletonCustomAssetBase<Tunables>)
 public:
  int value = 1;
};

namespace {
using plat::World;

TEST(KelSingletonCustomAssetBase, MakesOneInMemoryWhenNoneIsLoaded) {
  World w;
  Tunables* t = Tunables::Instance();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->value, 1);
  EXPECT_EQ(Tunables::Instance(), t);
}

TEST(KelSingletonCustomAssetBase, UsesTheFirstLoadedAsset) {
  World w;
  auto loaded = std::make_shared<Tunables>();
  loaded->value = 7;
  plat::AssetDatabase::Add("settings/tunables.json", loaded);
  // A second asset of the same type makes the order matter: the one added first is given.
  plat::AssetDatabase::Add("settings/tunables2.json", std::make_shared<Tunables>());
  EXPECT_EQ(Tunables::Instance(), loaded.get());
}

}  // namespace
}  // namespace singletons_test
