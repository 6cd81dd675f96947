/*
 * Checks typed preferences from two sides: the raw form a write leaves in the store, and the value
 * a typed read returns. The table cases write through KelPrefs and inspect the entry through
 * plat::Prefs; the later tests do round trips, defaults, unreadable text and key naming. PrefsTest
 * switches to a fresh memory store before each test, so the entry counts cover just what that test
 * wrote. Tests that plant raw values go the other way, writing through plat::Prefs and reading
 * through KelPrefs.
 */
#include "foundation/prefs/kel_prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "foundation/prefs/prefs_fixture.h"
#include "foundation/prefs/prefs_test_types.h"
#include "foundation/prefs/time_zone.h"

namespace prefs_test {
namespace {
using tulvane::data::KelDateTime;
using tulvane::data::KelDateTimeKind;
using tulvane::data::KelPrefs;
using tulvane::data::KelTimeSpan;
using namespace std::chrono_literals;

using Stored = std::variant<int, float, std::string>;

// The write is kept as a function so that it runs inside the test body, after the fixture has set
// up the memory store, and not while the table is being built.
struct StoredFormCase {
  const char* name;
  std::function<void()> write;
  std::string key;
  Stored stored;
  friend void PrintTo(const StoredFormCase& c, std::ostream* os) { *os << c.name; }
};

class KelPrefsStoredForm : public PrefsTest, public testing::WithParamInterface<StoredFormCase> {};

// The kind of value as well as the value: a text "1" is not an integer 1.
void ExpectStored(const std::string& key, const Stored& want) {
  // A failed ASSERT leaves just this helper; the calling test goes on to its count check.
  ASSERT_TRUE(plat::Prefs::HasKey(key)) << key;
  if (auto* i = std::get_if<int>(&want)) {
    // The fallback is a number no case stores, so a fallback returned by the store cannot pass for
    // the wanted value.
    EXPECT_EQ(plat::Prefs::GetInt(key, -12345), *i);
  } else if (auto* f = std::get_if<float>(&want)) {
    EXPECT_EQ(plat::Prefs::GetFloat(key, -12345.f), *f);
  } else {
    EXPECT_EQ(plat::Prefs::GetString(key, "<not text>"), std::get<std::string>(want));
  }
}

TEST_P(KelPrefsStoredForm, WritesTheStoredForm) {
  GetParam().write();
  ExpectStored(GetParam().key, GetParam().stored);
  // A count of one shows that the write left no helper entry beside the value itself.
  EXPECT_EQ(plat::Prefs::Store().Count(), 1u);
}

// The literal picks the variant alternative: 1 is an int, 0.25f a float, quoted text a string. In
// the later rows, 76h is 3 days and 4 hours, hence "-3.04:05:06.0070000"; Mode{9} has no name and
// is stored as digits; Unlocks{5} is 1 + 4, hence "Hats, Capes".
INSTANTIATE_TEST_SUITE_P(
    Cases, KelPrefsStoredForm,
    testing::Values(
        StoredFormCase{"BoolTrue", [] { KelPrefs::SetBool("Music", true); }, "Music", 1},
        StoredFormCase{"BoolFalseUnderAnEnumKey", [] { KelPrefs::SetBool(PrefKey::Music, false); },
                       "Music", 0},
        StoredFormCase{"Int", [] { KelPrefs::SetInt(PrefKey::Volume, 7); }, "Volume", 7},
        StoredFormCase{"IntUnderAnIntegerKey", [] { KelPrefs::SetInt(42, 1); }, "42", 1},
        StoredFormCase{"Float", [] { KelPrefs::SetFloat("Volume", 0.25f); }, "Volume", 0.25f},
        StoredFormCase{"String", [] { KelPrefs::SetString(PrefKey::Nickname, "Ann"); }, "Nickname",
                       "Ann"},
        StoredFormCase{"UtcDateTime",
                       [] {
                         // A UTC time ends in Z, and the seven decimals are written even when they
                         // are zero.
                         KelPrefs::SetDateTime(PrefKey::LastRun,
                                               KelDateTime::FromParts(2026, 3, 29, 1, 30, 0, 0,
                                                                      KelDateTimeKind::Utc));
                       },
                       "LastRun", "2026-03-29T01:30:00.0000000Z"},
        StoredFormCase{"LocalDateTime",
                       [] {
                         // The zone must be in force while the value is written, because the text
                         // carries its offset: July is summer time, so +02:00. The last number
                         // before the kind is one tick of 100 ns, seen as .0000001.
                         ScopedTimeZone zone(kCentralEurope);
                         KelPrefs::SetDateTime("LastRun",
                                               KelDateTime::FromParts(2026, 7, 1, 12, 0, 0, 1,
                                                                      KelDateTimeKind::Local));
                       },
                       "LastRun", "2026-07-01T12:00:00.0000001+02:00"},
        StoredFormCase{"UnspecifiedDateTime",
                       [] { KelPrefs::SetDateTime("LastRun", KelDateTime::FromParts(2026, 7, 1)); },
                       "LastRun", "2026-07-01T00:00:00.0000000"},
        StoredFormCase{"TimeSpan",
                       [] { KelPrefs::SetTimeSpan("PlayTime", -(76h + 5min + 6s + 7ms)); },
                       "PlayTime", "-3.04:05:06.0070000"},
        StoredFormCase{"Enum", [] { KelPrefs::SetEnum(PrefKey::Mode, Mode::Reverse); }, "Mode",
                       "Reverse"},
        StoredFormCase{"EnumWithoutAName", [] { KelPrefs::SetEnum("Mode", Mode{9}); }, "Mode", "9"},
        StoredFormCase{"Flags", [] { KelPrefs::SetEnum(PrefKey::Unlocked, Unlocks{5}); },
                       "Unlocked", "Hats, Capes"}),
    [](const testing::TestParamInfo<StoredFormCase>& i) { return std::string(i.param.name); });

using KelPrefsTest = PrefsTest;

TEST_F(KelPrefsTest, EveryTypedValueReadsBackAsWritten) {
  // The zone stays fixed for the whole test, so the local time is written and read under the same
  // rule.
  ScopedTimeZone zone(kCentralEurope);
  // The first two dates are the days in 2026 when this zone changes its clocks. 01:30 UTC is half
  // an hour after the March change, and noon in October is after the return to +01:00.
  const KelDateTime times[] = {
      KelDateTime::FromParts(2026, 3, 29, 1, 30, 0, 1, KelDateTimeKind::Utc),
      KelDateTime::FromParts(2026, 10, 25, 12, 0, 0, 0, KelDateTimeKind::Local),
      KelDateTime::FromParts(1, 1, 1, 0, 0, 0, 0, KelDateTimeKind::Unspecified)};
  for (const auto& t : times) {
    KelPrefs::SetDateTime(PrefKey::LastRun, t);
    EXPECT_EQ(KelPrefs::GetDateTime(PrefKey::LastRun, {}), t) << KelPrefs::GetString("LastRun");
  }
  // The extra three ticks make the fraction .0070003, which would be lost if spans were kept in
  // milliseconds. The default of 1s is none of these values, so falling back to it would fail.
  for (KelTimeSpan s : {KelTimeSpan(0), -(76h + 5min + 6s + 7ms + KelTimeSpan(3)), KelTimeSpan(1),
                        KelTimeSpan(400 * 24h)}) {
    KelPrefs::SetTimeSpan(PrefKey::PlayTime, s);
    EXPECT_EQ(KelPrefs::GetTimeSpan(PrefKey::PlayTime, 1s), s) << KelPrefs::GetString("PlayTime");
  }
  // Mode{12} has no name, so it has to survive the trip as a number.
  for (Mode m : {Mode::Race, Mode::Practice, Mode::Reverse, Mode{12}}) {
    KelPrefs::SetEnum(PrefKey::Mode, m);
    EXPECT_EQ(KelPrefs::GetEnum(PrefKey::Mode, Mode::Practice), m);
  }
  // 3 has a name of its own, 6 and 7 combine names, 8 is a bit without a name, and 255 fills the
  // underlying byte.
  for (int u : {0, 1, 3, 6, 7, 8, 255}) {
    KelPrefs::SetEnum("Unlocked", Unlocks(u));
    EXPECT_EQ(KelPrefs::GetEnum("Unlocked", Unlocks::Boots), Unlocks(u));
  }
  for (bool b : {true, false}) {
    KelPrefs::SetBool(PrefKey::Music, b);
    // The default is the opposite of the stored value, so a read that ignored the store would
    // fail.
    EXPECT_EQ(KelPrefs::GetBool(PrefKey::Music, !b), b);
  }
}

TEST_F(KelPrefsTest, BoolIsAnyIntegerButZeroAndMissingGivesTheDefault) {
  // Written through the raw store to plant an integer other than 0 and 1.
  plat::Prefs::SetInt("Music", 5);
  EXPECT_TRUE(KelPrefs::GetBool("Music", false));
  plat::Prefs::SetInt("Music", 0);
  EXPECT_FALSE(KelPrefs::GetBool("Music", true));
  EXPECT_TRUE(KelPrefs::GetBool("Missing", true)) << "the store's own integer default is 0";
  EXPECT_FALSE(KelPrefs::GetBool("Missing", false));
}

TEST_F(KelPrefsTest, MissingKeysReadAsTheirDefaults) {
  const KelDateTime when = KelDateTime::FromParts(2020, 5, 6, 7, 8, 9, 0, KelDateTimeKind::Utc);
  EXPECT_EQ(KelPrefs::GetDateTime(PrefKey::LastRun, when), when);
  EXPECT_EQ(KelPrefs::GetTimeSpan(PrefKey::PlayTime, 3s), 3s);
  EXPECT_EQ(KelPrefs::GetEnum(PrefKey::Mode, Mode::Reverse), Mode::Reverse);
  // This overload takes the enum's name table at run time and deals in plain integers, so its
  // default and result are numbers, not a Mode.
  EXPECT_EQ(KelPrefs::GetEnum("Mode", tulvane::KelEnumInfoOf<Mode>(), -2), -2);
  EXPECT_EQ(KelPrefs::GetInt(PrefKey::Volume), 0);
  EXPECT_EQ(KelPrefs::GetInt(PrefKey::Volume, 4), 4);
  EXPECT_EQ(KelPrefs::GetFloat("Volume", 0.5f), 0.5f);
  EXPECT_EQ(KelPrefs::GetString(PrefKey::Nickname, "You"), "You");
  EXPECT_EQ(plat::Prefs::Store().Count(), 0u) << "reading stores nothing";
}

// Text that is present but unreadable must throw and not turn into the default, which is kept for
// missing keys. "race" fails although Race exists, so names are matched by case.
TEST_F(KelPrefsTest, StoredTextThatDoesNotReadFailsAndChangesNothing) {
  const struct {
    const char* key;
    const char* text;
    std::function<void()> read;
  } cases[] = {
      {"LastRun", "last tuesday", [] { KelPrefs::GetDateTime(PrefKey::LastRun, {}); }},
      {"PlayTime", "a while", [] { KelPrefs::GetTimeSpan(PrefKey::PlayTime, {}); }},
      {"Mode", "Blue", [] { KelPrefs::GetEnum(PrefKey::Mode, Mode::Race); }},
      {"Mode", "race", [] { KelPrefs::GetEnum("Mode", tulvane::KelEnumInfoOf<Mode>(), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    plat::Prefs::SetString(c.key, c.text);
    EXPECT_THROW(c.read(), tulvane::KelFormatError);
    EXPECT_EQ(plat::Prefs::GetString(c.key), c.text);
    EXPECT_EQ(plat::Prefs::Store().Count(), 1u);
    // Removing the entry keeps the count at one for the next case, which may use another key.
    plat::Prefs::DeleteKey(c.key);
  }
}

TEST_F(KelPrefsTest, AnEnumKeyAndItsNameAddressTheSameValue) {
  KelPrefs::SetString(PrefKey::UserInfo, "x");
  EXPECT_EQ(KelPrefs::GetString("UserInfo"), "x");
  EXPECT_TRUE(KelPrefs::HasKey(PrefKey::UserInfo));
  KelPrefs::SetString("UserInfo", "y");
  EXPECT_EQ(KelPrefs::GetString(PrefKey::UserInfo), "y");
  KelPrefs::DeleteKey(PrefKey::UserInfo);
  EXPECT_FALSE(KelPrefs::HasKey("UserInfo"));
  // An enum key becomes its name and a plain integer its decimal digits, sign included.
  EXPECT_EQ(tulvane::data::KelKeyText(PrefKey::LevelInfo), "LevelInfo");
  EXPECT_EQ(tulvane::data::KelKeyText(-3), "-3");
}

}  // namespace
}  // namespace prefs_test
