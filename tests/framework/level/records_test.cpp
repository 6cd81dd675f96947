/*
 * Pins the exact JSON text of the saved level and user records and the names they are stored
 * under, so a renamed or reordered field fails here.
 */
#include <gtest/gtest.h>

#include "framework/level/pav_level_info_entity.h"
#include "framework/level/pav_pref_keys.h"
#include "framework/level/pav_user_info_entity.h"
#include "platform/json/record.h"

namespace level_test {
namespace {
using namespace tulvane::hypercasual;

TEST(LevelRecords, StoredFormsAreExact) {
  EXPECT_EQ(plat::ToJson(PavLevelInfoEntity{}), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
  EXPECT_EQ(plat::ToJson(PavLevelInfoEntity{3, 12}),
            R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})");
  EXPECT_EQ(plat::ToJson(PavUserInfoEntity("You")), R"({"UserName":"You"})");
  // A user without a name is stored as null, which keeps it distinct from an empty name.
  EXPECT_EQ(plat::ToJson(PavUserInfoEntity()), R"({"UserName":null})");
  EXPECT_EQ(plat::ToJson(PavUserInfoEntity("Zoë \"Z\"")), R"({"UserName":"Zoë \"Z\""})");
}

TEST(LevelRecords, MissingFieldsKeepDefaultsAndExtraOnesAreIgnored) {
  EXPECT_EQ(plat::FromJson<PavLevelInfoEntity>(R"({"CurrentLevelIndex":2})"),
            (PavLevelInfoEntity{2, 0}));
  EXPECT_EQ(plat::FromJson<PavLevelInfoEntity>(R"({"FakeLevelIndex":4,"Coins":9})"),
            (PavLevelInfoEntity{0, 4}));
  // Unreadable text throws and does not turn into a default record, unlike a missing field.
  EXPECT_THROW(plat::FromJson<PavLevelInfoEntity>("not json"), plat::JsonError);
}

TEST(LevelRecords, KeysAreStoredUnderTheirNames) {
  EXPECT_EQ(tulvane::KelEnumToString(PavPrefKeys::LevelInfo), "LevelInfo");
  EXPECT_EQ(tulvane::KelEnumToString(PavPrefKeys::UserInfo), "UserInfo");
  // The number is pinned besides the names, so an entry added earlier that shifts it is noticed.
  EXPECT_EQ(static_cast<int>(PavPrefKeys::UnlockedMaxLevel), 3);
}

}  // namespace
}  // namespace level_test
