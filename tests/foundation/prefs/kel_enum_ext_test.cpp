/*
 * Checks how values are saved in plat::Prefs with an enum constant's name as the key. Most tests
 * write through KelEnumExt and look at the raw preference, or plant raw text and read it back as a
 * record, so both the stored form and the reading of it are fixed. A record that cannot be read is
 * moved to a backup key and counts as missing, which lets the caller save a fresh one without
 * losing the old text. Saving a record also stamps the format version.
 */
#include "foundation/prefs/kel_enum_ext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/prefs/prefs_fixture.h"
#include "foundation/prefs/prefs_test_types.h"
#include "foundation/prefs/save_format.h"
#include "platform/core/log_capture.h"

namespace prefs_test {
namespace {
using tulvane::data::KelEnumExt;
using tulvane::data::KelSaveFormat;
using namespace std::chrono_literals;

using KelEnumExtTest = PrefsTest;

// The JSON has no spaces and keeps the fields in a fixed order, as the texts are compared whole. A
// UserName without a value is written as null rather than left out; otherwise it would read back
// as the default "You".
TEST_F(KelEnumExtTest, RecordsAreStoredAsCompactJsonUnderTheEnumName) {
  const struct {
    std::function<void()> write;
    const char* key;
    const char* json;
  } cases[] = {
      {[] {
         KelEnumExt::SetObject(PrefKey::LevelInfo, LevelInfo{3, 12});
       },
       "LevelInfo", R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})"},
      {[] { KelEnumExt::SetObject(PrefKey::UserInfo, UserInfo{}); }, "UserInfo",
       R"({"UserName":"You"})"},
      {[] { KelEnumExt::SetObject(PrefKey::UserInfo, UserInfo{std::nullopt}); }, "UserInfo",
       R"({"UserName":null})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    c.write();
    EXPECT_EQ(plat::Prefs::GetString(c.key), c.json);
  }
}

TEST_F(KelEnumExtTest, RecordsReadBackKeepingDefaultsForWhatTheTextLacks) {
  KelEnumExt::SetObject(PrefKey::LevelInfo, LevelInfo{7, 40});
  auto back = KelEnumExt::GetObject<LevelInfo>(PrefKey::LevelInfo);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->CurrentLevelIndex, 7);
  EXPECT_EQ(back->FakeLevelIndex, 40);

  // Extra is unknown to the record and is skipped, while the absent FakeLevelIndex takes the
  // default 0 and not the 40 stored before.
  plat::Prefs::SetString("LevelInfo", R"({"CurrentLevelIndex":2,"Extra":[1,2]})");
  back = KelEnumExt::GetObject<LevelInfo>(PrefKey::LevelInfo);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->CurrentLevelIndex, 2);
  EXPECT_EQ(back->FakeLevelIndex, 0);

  // A stored null must win over the default name, so the field comes back without a value.
  KelEnumExt::SetObject(PrefKey::UserInfo, UserInfo{std::nullopt});
  auto user = KelEnumExt::GetObject<UserInfo>(PrefKey::UserInfo);
  ASSERT_TRUE(user);
  EXPECT_FALSE(user->UserName);
}

// A JSON null, with or without white space around it, means that there is no record. It is left
// where it is, without a backup, unlike text that fails to parse.
TEST_F(KelEnumExtTest, NothingStoredOrNullGivesNoRecord) {
  EXPECT_FALSE(KelEnumExt::GetObject<LevelInfo>(PrefKey::LevelInfo));
  for (const char* text : {"null", " null\n"}) {
    plat::Prefs::SetString("LevelInfo", text);
    EXPECT_FALSE(KelEnumExt::GetObject<LevelInfo>(PrefKey::LevelInfo));
    EXPECT_EQ(plat::Prefs::GetString("LevelInfo"), text) << "an absent record is not corrupt";
  }
  EXPECT_FALSE(plat::Prefs::HasKey("LevelInfo.corrupt"));
}

TEST_F(KelEnumExtTest, ACorruptRecordIsKeptAsideOnceAndAFreshOneIsMade) {
  plat::LogCapture log;
  // The texts fail in different ways: cut off, no JSON at all, an array in place of an object, a
  // string where a number belongs, and a number too large for the field.
  const std::vector<std::string> corrupt = {R"({"CurrentLevelIndex":)", "not json", "[1,2]",
                                            R"({"CurrentLevelIndex":"three"})",
                                            R"({"CurrentLevelIndex":1e400})"};
  const std::vector<std::string> backups = {"LevelInfo.corrupt", "LevelInfo.corrupt.2",
                                            "LevelInfo.corrupt.3", "LevelInfo.corrupt.4",
                                            "LevelInfo.corrupt.5"};
  // Each round plants one bad text. The first read moves it to the next free backup key and logs
  // one warning; the second finds nothing stored and must stay quiet, so after round i there are i
  // + 1 warnings in all. Saving a fresh record then shows that the key works again.
  for (std::size_t i = 0; i < corrupt.size(); ++i) {
    SCOPED_TRACE(corrupt[i]);
    plat::Prefs::SetString("LevelInfo", corrupt[i]);
    EXPECT_FALSE(KelEnumExt::GetObject<LevelInfo>(PrefKey::LevelInfo)) << "read as missing";
    EXPECT_FALSE(plat::Prefs::HasKey("LevelInfo"));
    EXPECT_FALSE(KelEnumExt::GetObject<LevelInfo>(PrefKey::LevelInfo))
        << "reported once, not on every read";
    EXPECT_EQ(log.Messages(plat::LogLevel::kWarning).size(), i + 1);

    // What the level manager does next: a fresh record, saved and read.
    KelEnumExt::SetObject(PrefKey::LevelInfo, LevelInfo{});
    ASSERT_TRUE(KelEnumExt::GetObject<LevelInfo>(PrefKey::LevelInfo));
  }
  // Compared only after all rounds, so a later backup written over an earlier one would be
  // noticed.
  for (std::size_t i = 0; i < corrupt.size(); ++i)
    EXPECT_EQ(plat::Prefs::GetString(backups[i]), corrupt[i]) << "a backup was overwritten";
  // The second warning has to name the numbered key, so that the kept text can be found. Corrupt
  // data is a warning and not an error, hence the error count of 0.
  EXPECT_NE(log.Messages(plat::LogLevel::kWarning)[1].find("'LevelInfo.corrupt.2'"),
            std::string::npos);
  EXPECT_EQ(world_.ErrorCount(), 0);
}

TEST_F(KelEnumExtTest, SavingARecordMarksTheFormatVersionButNeverLowersIt) {
  EXPECT_EQ(KelSaveFormat::StoredVersion(), 0);
  KelEnumExt::SetObject(PrefKey::LevelInfo, LevelInfo{});
  EXPECT_EQ(plat::Prefs::GetInt("SaveFormatVersion"), KelSaveFormat::kCurrentVersion);
  // Stands for a save written with a higher format version. Lowering the mark would make that data
  // look older than it is.
  plat::Prefs::SetInt("SaveFormatVersion", KelSaveFormat::kCurrentVersion + 1);
  KelEnumExt::SetObject(PrefKey::UserInfo, UserInfo{});
  EXPECT_EQ(KelSaveFormat::StoredVersion(), KelSaveFormat::kCurrentVersion + 1);
}

// Shows the stored forms: a bool as the integer 1 and a time span of 90 s as "00:01:30". The key
// is just the constant's name, so any type can sit under it, such as a float under Nickname. The
// fallbacks passed in differ from the stored values, so a failed lookup could not pass for a hit.
TEST_F(KelEnumExtTest, ScalarFormsUseTheEnumNameAsKey) {
  KelEnumExt::SetBool(PrefKey::Music, true);
  KelEnumExt::SetInt(PrefKey::Volume, 3);
  KelEnumExt::SetFloat(PrefKey::Nickname, 1.5f);
  KelEnumExt::SetTimeSpan(PrefKey::PlayTime, 90s);
  KelEnumExt::SetEnum(PrefKey::Mode, Mode::Practice);
  KelEnumExt::SetDateTime(PrefKey::LastRun, tulvane::data::KelDateTime::FromParts(2026, 1, 2));
  EXPECT_EQ(plat::Prefs::GetInt("Music"), 1);
  EXPECT_TRUE(KelEnumExt::GetBool(PrefKey::Music, false));
  EXPECT_EQ(KelEnumExt::GetInt(PrefKey::Volume), 3);
  EXPECT_EQ(KelEnumExt::GetFloat(PrefKey::Nickname), 1.5f);
  EXPECT_EQ(plat::Prefs::GetString("PlayTime"), "00:01:30");
  EXPECT_EQ(KelEnumExt::GetTimeSpan(PrefKey::PlayTime, {}), 90s);
  EXPECT_EQ(KelEnumExt::GetEnum(PrefKey::Mode, Mode::Race), Mode::Practice);
  // The untyped form takes the enum's description at run time and returns the plain number, here 1
  // for Practice.
  EXPECT_EQ(KelEnumExt::GetEnum(PrefKey::Mode, tulvane::KelEnumInfoOf<Mode>(), 0), 1);
  EXPECT_EQ(KelEnumExt::GetDateTime(PrefKey::LastRun, {}),
            tulvane::data::KelDateTime::FromParts(2026, 1, 2));
  KelEnumExt::SetString(PrefKey::UserInfo, "text");
  EXPECT_TRUE(KelEnumExt::HasKey(PrefKey::UserInfo));
  KelEnumExt::DeleteKey(PrefKey::UserInfo);
  EXPECT_FALSE(KelEnumExt::HasKey(PrefKey::UserInfo));
}

}  // namespace
}  // namespace prefs_test
