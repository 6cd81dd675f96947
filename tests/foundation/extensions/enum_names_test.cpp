/*
 * Checks how enum values turn into text and back through a table of names kept per enum type.
 * Values travel as 64-bit integers beside their KelEnumInfo, and typed templates wrap the same
 * functions. One table of written forms is run in both directions, and separate tests cover looser
 * spellings that are still read and texts that must be refused with KelFormatError.
 */
#include "foundation/extensions/enum_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/prefs/prefs_test_types.h"

namespace prefs_test {
namespace {
using tulvane::KelEnumInfo;
using tulvane::KelEnumInfoOf;

struct TextCase {
  const KelEnumInfo& type;
  // Holds the bits of unsigned enums too, so a value with the top bit set is negative here.
  std::int64_t value;
  std::string text;
};

// Flags are split only if names cover all the bits: 7 is HatsAndBoots (3) plus Capes (4), while 9
// is Hats (1) plus an unnamed 8 and so stays a number. The last wide value shows that the number
// is written unsigned: the top bit plus 2 gives 9223372036854775810.
std::vector<TextCase> WrittenForms() {
  const auto& mode = KelEnumInfoOf<Mode>();
  const auto& unlocks = KelEnumInfoOf<Unlocks>();
  const auto& wide = KelEnumInfoOf<Wide>();
  return {
      {mode, 0, "Race"},
      {mode, -2, "Reverse"},
      {mode, 7, "7"},  // no name: the number
      {mode, -5, "-5"},
      {unlocks, 0, "None"},
      {unlocks, 1, "Hats"},
      {unlocks, 3, "HatsAndBoots"},         // a named combination keeps its name
      {unlocks, 5, "Hats, Capes"},          // flags in ascending order
      {unlocks, 7, "HatsAndBoots, Capes"},  // the largest named part first takes its bits
      {unlocks, 8, "8"},                    // a bit without a name
      {unlocks, 9, "9"},
      {wide, static_cast<std::int64_t>(0x8000000000000001), "Low, High"},
      {wide, static_cast<std::int64_t>(0x8000000000000002), "9223372036854775810"},
  };
}

TEST(KelEnumNames, WriteNamesFlagsAndNumbers) {
  for (const auto& c : WrittenForms()) {
    SCOPED_TRACE(std::string(c.type.typeName) + " " + c.text);
    EXPECT_EQ(tulvane::KelEnumToString(c.type, c.value), c.text);
    EXPECT_EQ(tulvane::KelEnumParse(c.type, c.text), c.value) << "does not read back";
  }
}

TEST(KelEnumNames, TypedFormsUseTheTableBesideTheEnum) {
  EXPECT_EQ(tulvane::KelEnumToString(PrefKey::LevelInfo), "LevelInfo");
  EXPECT_EQ(tulvane::KelEnumToString(Unlocks::Hats), "Hats");
  EXPECT_EQ(tulvane::KelEnumParse<Mode>("Reverse"), Mode::Reverse);
  // No space is needed after the comma; Boots (2) and Capes (4) give 6, a combination without a
  // name of its own.
  EXPECT_EQ(tulvane::KelEnumParse<Unlocks>("Boots,Capes"), Unlocks{6});
  EXPECT_EQ(KelEnumInfoOf<PrefKey>().typeName, "PrefKey");
  EXPECT_FALSE(KelEnumInfoOf<PrefKey>().isFlags);
  EXPECT_TRUE(KelEnumInfoOf<Unlocks>().isFlags);
}

TEST(KelEnumNames, ReadsLooserFormsOfTheSameValues) {
  const auto& mode = KelEnumInfoOf<Mode>();
  const auto& unlocks = KelEnumInfoOf<Unlocks>();
  struct Case {
    const KelEnumInfo& type;
    const char* text;
    // Numbers need no name: 255 fills the byte under Unlocks, although some of its bits are
    // unnamed.
    std::int64_t value;
  } cases[] = {
      {mode, " Practice ", 1},      {mode, "+1", 1}, {mode, "-2", -2}, {unlocks, "255", 255},
      {unlocks, "Hats , Boots", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tulvane::KelEnumParse(c.type, c.text), c.value);
  }
}

// The numeric limits come from the enum's underlying type: 2147483648 is one past the largest int
// and 256 one past the largest byte. One leading sign is read, two are not, and an empty part
// after a comma spoils the whole text.
TEST(KelEnumNames, RefusesTextThatNamesNoValue) {
  const auto& mode = KelEnumInfoOf<Mode>();
  const auto& unlocks = KelEnumInfoOf<Unlocks>();
  struct Case {
    const KelEnumInfo& type;
    const char* text;
  } cases[] = {
      {mode, "race"},  // names match with exact case
      {mode, "Blue"},
      {mode, ""},
      {mode, "  "},
      {mode, "Race, Practice"},  // combinations only for flags
      {mode, "2147483648"},      // beyond int
      {mode, "1.5"},
      {mode, "++1"},
      {unlocks, "Hats, Blue"},
      {unlocks, "Hats,"},
      {unlocks, "256"},  // beyond the byte
      {unlocks, "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Not fatal, so a text that is wrongly accepted does not hide the cases after it.
    EXPECT_THROW(tulvane::KelEnumParse(c.type, c.text), tulvane::KelFormatError);
  }
}

}  // namespace
}  // namespace prefs_test
