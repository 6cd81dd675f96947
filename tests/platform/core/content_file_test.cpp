/*
 * Checks the two steps by which content files come in: ReadContentFile, which turns away
 * non-regular and oversized files, and ParseContentJson, which turns away malformed, too deep or
 * out-of-range JSON. Refusals are Errors whose whole text is compared, so the wording and the line
 * numbers are pinned down too. Messages show the name passed as the second argument, not the real
 * path.
 */
#include "platform/core/content_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "param_names.h"
#include "platform/core/error.h"

namespace {
using namespace plat;

std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Depth 2 gives {"c":{"c":1}}, with a number as the innermost value.
std::string NestedObjects(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "{\"c\":";
  return s + "1" + std::string(depth, '}');
}

// Returns the refusal, or an empty string when the text parses, which is how a case with no
// message says it must succeed. Other exception types are not caught here and fail the test.
std::string ParseMessage(const std::string& text) {
  try {
    ParseContentJson(text, "f.json");
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

struct TextCase {
  const char* name;
  std::string text;
  std::string message;  // empty: parses
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class ContentJson : public ::testing::TestWithParam<TextCase> {};

TEST_P(ContentJson, GivesFileAndLine) {
  EXPECT_EQ(ParseMessage(GetParam().text), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ContentJson,
    ::testing::Values(
        TextCase{"DeepestAllowed", Nested(kMaxJsonDepth), ""},
        TextCase{"OneLevelTooDeep", Nested(kMaxJsonDepth + 1),
                 "f.json:1: nesting deeper than 512 levels"},
        TextCase{"DeepArrayOfADifferentLine", "{\"a\":\n 1,\n \"b\": " + Nested(200000) + "}",
                 "f.json:3: nesting deeper than 512 levels"},
        TextCase{"DeepObjects", NestedObjects(600), "f.json:1: nesting deeper than 512 levels"},
        // Brackets inside strings (and escaped quotes) are not nesting.
        TextCase{"BracketsInStrings",
                 "{\"s\": \"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"}",
                 ""},
        TextCase{"NumberBeyondDouble", "{\"a\": 1,\n \"b\": [0,\n  1e400]}",
                 "f.json:3: a number beyond the range of a double"},
        TextCase{"NegativeBeyondDouble", "[\n-1e400]",
                 "f.json:2: a number beyond the range of a double"},
        TextCase{"Malformed", "{\"a\":\n  [1, }",
                 "f.json:2:7: malformed JSON: expected '[', '{', or a literal"}),
    test_names::ByName());

class ContentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side out of one another's folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("content_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::string ReadMessage(const std::string& path) {
    try {
      ReadContentFile(path, "n.json");
    } catch (const Error& e) {
      return e.what();
    }
    return "";
  }
  std::filesystem::path dir_;
};

TEST_F(ContentFiles, ReadsARegularFileWhole) {
  std::ofstream(Path("a.json")) << "{\"a\": 1}";
  EXPECT_EQ(ReadContentFile(Path("a.json"), "a.json"), "{\"a\": 1}");
  // A missing file is not an Error: the result is nullopt, and the caller decides what that means.
  EXPECT_EQ(ReadContentFile(Path("missing.json"), "missing.json"), std::nullopt);
}

TEST_F(ContentFiles, RefusesWhatIsNotARegularFileBeforeReading) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  // Opening a FIFO for reading would wait for a writer for ever.
  EXPECT_EQ(ReadMessage(Path("fifo")), "n.json: not a regular file (a FIFO)");
  EXPECT_EQ(ReadMessage(dir_.string()), "n.json: not a regular file (a folder)");
  // Reading /dev/zero never reaches an end, so it has to be refused by its kind rather than its
  // length.
  EXPECT_EQ(ReadMessage("/dev/zero"), "n.json: not a regular file (a device)");
  EXPECT_EQ(NotRegularFileProblem("/dev/zero", "z"), "z: not a regular file (a device)");
  EXPECT_EQ(NotRegularFileProblem(Path("fifo"), "p"), "p: not a regular file (a FIFO)");
  EXPECT_EQ(NotRegularFileProblem(Path("missing"), "m"), "");
}

TEST_F(ContentFiles, RefusesAFileBeyondTheBudgetWithItsSize) {
  std::ofstream(Path("big.json")).close();
  // Sets the size without writing any contents. One byte over 64 MiB is refused, while exactly
  // 67108864 bytes are still read.
  std::filesystem::resize_file(Path("big.json"), kMaxContentFileBytes + 1);
  EXPECT_EQ(ReadMessage(Path("big.json")),
            "n.json: 67108865 bytes, beyond the 67108864 bytes (64 MiB) a content file may hold");
  std::filesystem::resize_file(Path("big.json"), kMaxContentFileBytes);
  EXPECT_EQ(ReadContentFile(Path("big.json"), "n.json")->size(), kMaxContentFileBytes);
}

// The library itself builds and frees a value nested far beyond the limit
// without recursion: what the limit guards is the recursive walks after.
TEST(ContentJsonLibrary, ParsesAndFreesDeepNestingWithoutRecursion) {
  Json j = Json::parse(Nested(200000));
  EXPECT_TRUE(j.is_array());
}

}  // namespace
