/*
 * Checks that plain structs can be written as JSON and read back. A struct describes itself
 * through a static Fields() that returns a tuple of key names and member pointers; ToJson writes
 * the keys in that order, while FromJson matches them by name and starts from the struct's default
 * values. Text that does not fit throws JsonError. The last test compares two ways of finding the
 * shortest digits for a float.
 */
#include "platform/json/record.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
using namespace plat;

// The key is given as a string beside the member pointer, so renaming a member alone leaves the
// JSON key as it was.
struct LevelInfo {
  int CurrentLevelIndex = 0;
  int FakeLevelIndex = 0;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("CurrentLevelIndex", &LevelInfo::CurrentLevelIndex),
                           JsonField("FakeLevelIndex", &LevelInfo::FakeLevelIndex));
  }
};

struct UserInfo {
  // Being optional with a default, this tells a missing key, which keeps "You", from an explicit
  // null, which clears it.
  std::optional<std::string> UserName = "You";
  static constexpr auto Fields() { return std::make_tuple(JsonField("UserName", &UserInfo::UserName)); }
};

struct Point {
  float X = 0;
  float Y = 0;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("X", &Point::X), JsonField("Y", &Point::Y));
  }
};

// Declared out of alphabetical order on purpose: the order of Fields() wins.
struct Everything {
  std::string Title = "t";
  bool On = true;
  double Ratio = 0.5;
  Point Where;
  std::vector<int> Scores;
  std::vector<Point> Path;
  // Needs 64 bits: the test writes 1 << 40, which is 1099511627776.
  std::int64_t Big = 0;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("Title", &Everything::Title), JsonField("On", &Everything::On),
                           JsonField("Ratio", &Everything::Ratio), JsonField("Where", &Everything::Where),
                           JsonField("Scores", &Everything::Scores), JsonField("Path", &Everything::Path),
                           JsonField("Big", &Everything::Big));
  }
};

TEST(JsonRecord, WritesTheExactCompactForms) {
  EXPECT_EQ(ToJson(LevelInfo{}), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
  EXPECT_EQ(ToJson(LevelInfo{3, 12}), R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})");
  EXPECT_EQ(ToJson(UserInfo{}), R"({"UserName":"You"})");
  EXPECT_EQ(ToJson(UserInfo{std::nullopt}), R"({"UserName":null})");
  EXPECT_EQ(ToJson(UserInfo{"a \"q\" é"}), "{\"UserName\":\"a \\\"q\\\" é\"}");
  Everything e;
  // 0.1f must come out as 0.1 and not as the longer digits of its value widened to double. Whole
  // floats keep a decimal part, so the 1 in Path is written as 1.0, while the integers in Scores
  // have none.
  e.Where = {0.1f, -2.5f};
  e.Scores = {3, 1, 2};
  e.Path = {{1, 2}};
  e.Big = 1LL << 40;
  EXPECT_EQ(ToJson(e),
            R"({"Title":"t","On":true,"Ratio":0.5,"Where":{"X":0.1,"Y":-2.5},"Scores":[3,1,2],)"
            R"("Path":[{"X":1.0,"Y":2.0}],"Big":1099511627776})");
}

TEST(JsonRecord, ReadsBackWhatItWrote) {
  Everything e;
  e.Title = "line\nbreak";
  e.On = false;
  e.Where = {0.1f, 1e-7f};
  e.Scores = {-1};
  e.Path = {{1, 2}, {3.25f, -4}};
  Everything back = FromJson<Everything>(ToJson(e));
  EXPECT_EQ(back.Title, e.Title);
  EXPECT_FALSE(back.On);
  // The comparison is exact on purpose: the digits written must lead back to the same float,
  // without a tolerance.
  EXPECT_EQ(back.Where.X, 0.1f);
  EXPECT_EQ(back.Where.Y, 1e-7f);
  EXPECT_EQ(back.Scores, e.Scores);
  ASSERT_EQ(back.Path.size(), 2u);
  EXPECT_EQ(back.Path[1].X, 3.25f);
}

TEST(JsonRecord, MissingFieldsKeepDefaultsAndExtrasAreIgnored) {
  LevelInfo a = FromJson<LevelInfo>(R"({"CurrentLevelIndex":2})");
  EXPECT_EQ(a.CurrentLevelIndex, 2);
  EXPECT_EQ(a.FakeLevelIndex, 0);
  // The unknown key holds a nested array and object, which must be skipped as a whole for the keys
  // after it to be found. The known keys also come in the reverse of the Fields() order.
  LevelInfo b = FromJson<LevelInfo>(R"({"Other":[1,{"x":2}],"FakeLevelIndex":7,"CurrentLevelIndex":1})");
  EXPECT_EQ(b.CurrentLevelIndex, 1);
  EXPECT_EQ(b.FakeLevelIndex, 7);
  EXPECT_EQ(FromJson<UserInfo>("{}").UserName, "You");
  EXPECT_EQ(FromJson<UserInfo>(R"({"UserName":null})").UserName, std::nullopt);
  // Defaults hold inside a nested record too: Where is given only Y, so its X stays 0.
  Everything d = FromJson<Everything>(R"({"Where":{"Y":4}})");
  EXPECT_EQ(d.Where.X, 0);
  EXPECT_EQ(d.Where.Y, 4);
  EXPECT_EQ(d.Title, "t");
}

TEST(JsonRecord, BadTextIsAnErrorForTheCaller) {
  const char* bad[] = {
      "",                                     // empty
      "{\"CurrentLevelIndex\":",              // truncated
      "not json",                             // garbage
      "[1,2]",                                // not an object
      R"({"CurrentLevelIndex":"3"})",         // wrong kind
      R"({"CurrentLevelIndex":1.5})",         // not an integer
      R"({"CurrentLevelIndex":4294967296})",  // out of range
      R"({"CurrentLevelIndex":null})",        // null for a number
      R"({"Other":1e400})",                   // beyond a double, in a field not read
      "1e400",                                 // beyond double range, alone
      R"({"CurrentLevelIndex":-1e616})",       // and in a record
  };
  // The text is streamed into the message to show which entry failed, since one line checks them
  // all.
  for (const char* text : bad) EXPECT_THROW(FromJson<LevelInfo>(text), JsonError) << text;
  // These numbers all fit a double, so the error has to come from the narrower float range. The
  // last one is the largest finite double.
  const char* badFloats[] = {
      R"({"X":3.5e38})",    // beyond the largest float
      R"({"Y":-1e300})",    // far beyond the lowest
      R"({"X":1.7976931348623157e308})",
  };
  for (const char* text : badFloats) EXPECT_THROW(FromJson<Point>(text), JsonError) << text;
  // This is the largest float written out as a double, so the range check has to include its own
  // limits.
  EXPECT_EQ(FromJson<Point>(R"({"X":3.4028234663852886e38,"Y":-3.4028234663852886e38})").X,
            std::numeric_limits<float>::max())
      << "the ends of the range still read";
  // An error deep inside a list or a nested record must reach the caller of the outer FromJson.
  EXPECT_THROW(FromJson<Everything>(R"({"Scores":[1,"x"]})"), JsonError);
  EXPECT_THROW(FromJson<Everything>(R"({"Where":3})"), JsonError);
}
}  // namespace

namespace {

// The digit search that stands in for float std::to_chars where libc++ has
// none (the browser build) gives the same value as to_chars, which is what
// ShortestFloat writes: 0.1f stays 0.1, and the float itself reads back.
TEST(JsonRecordFloats, TheDigitSearchAgreesWithToChars) {
  // Covers the edges of the format: the largest float, the smallest normal and subnormal ones,
  // 2^24 = 16777216, negative zero, and a sum that carries a rounding error.
  const float cases[] = {0.1f,           1.0f / 3,     -2.5f,   1e-7f,      3.4028235e38f,
                         1.17549435e-38f, 1.4e-45f,    123456.789f, 16777216.0f, 0.3f,
                         -0.0f,          9.99999975e-6f, 0.2f + 0.1f};
  for (float f : cases) {
    char digits[32], chars[32];
    json_detail::ShortestFloatDigits(f, digits);
    // to_chars writes no terminator, so one byte is held back for the zero stored at r.ptr.
    auto r = std::to_chars(chars, chars + sizeof chars - 1, f);
    *r.ptr = '\0';
    EXPECT_EQ(std::strtof(digits, nullptr), f) << digits;
    // Compared as doubles, so the two texts may be spelled differently, as 1e-7 and 1e-07 are, but
    // must stand for the same decimal number. Reading them as floats would let different digits
    // pass when they round to the same float.
    EXPECT_EQ(std::strtod(digits, nullptr), std::strtod(chars, nullptr))
        << "digits " << digits << ", to_chars " << chars;
  }
}

}  // namespace
