/*
 * Checks the text encryption used for saved values: UTF-8 text is padded, encrypted with DES-CBC
 * and written as Base64, and decryption undoes this or throws plat::Error. Without explicit
 * settings the key and vector come from the project's settings asset, so the fixture keeps a World
 * alive; other tests pass a KelEncryptSettings of their own. The fixed cipher texts guard data
 * already written, since a change of key, vector, padding or encoding would make it unreadable.
 */
#include "foundation/prefs/encrypt_util.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/world.h"

namespace prefs_test {
namespace {
using tulvane::security::KelEncryptSettings;
using tulvane::security::KelEncryptUtil;

class KelEncryptUtilTest : public testing::Test {
 protected:
  plat::World w;  // holds the settings asset
};

// The known answers below hold only for these two values, so a changed settings file shows up here
// first.
TEST_F(KelEncryptUtilTest, TheKeyAndVectorComeFromTheSettingsFile) {
  auto s = KelEncryptSettings::Project();
  EXPECT_EQ(s->Key(), "Tk9wHe5v");
  EXPECT_EQ(s->InitializationVector(), "4272696e646c6531");
}

// Known answers of DES-CBC with PKCS #7 under the project's key and vector
// (worked out with another DES implementation).
TEST_F(KelEncryptUtilTest, EncryptsToTheKnownCipherTextAndBack) {
  const struct {
    const char* plain;
    const char* sealed;
  } cases[] = {
      {"", "2rX6Vn2DPiI="},
      {"LevelInfo", "2BjmByYspLrqWtIq/3DW/w=="},
      {"h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93", "2EODV+TEUIsaLCPxj6g5N/UZqRduFqet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(KelEncryptUtil::EncryptString(c.plain), c.sealed);
    EXPECT_EQ(KelEncryptUtil::DecryptString(c.sealed), c.plain);
  }
  EXPECT_EQ(KelEncryptUtil::EncryptString("").size(), 12u) << "the empty text is one padded block";
}

TEST_F(KelEncryptUtilTest, EveryLengthRoundTrips) {
  std::string text;
  // The text grows by one and two bytes in turn, from 0 to 25 bytes. At 16 bytes the padding still
  // adds a whole block: (16 / 8 + 1) * 8 = 24 bytes, and Base64 turns them into (24 + 2) / 3 * 4 =
  // 32 characters.
  for (int n = 0; n <= 17; ++n) {
    std::string sealed = KelEncryptUtil::EncryptString(text);
    std::size_t bytes = (text.size() / 8 + 1) * 8;  // always some padding
    EXPECT_EQ(sealed.size(), (bytes + 2) / 3 * 4);
    EXPECT_EQ(KelEncryptUtil::DecryptString(sealed), text);
    text += n % 2 ? "\xC3\xA5" : "z";  // mixed one- and two-byte characters
  }
}

TEST_F(KelEncryptUtilTest, AnotherKeyGivesAnotherCipherText) {
  KelEncryptSettings other;
  other.SetKey("Other8ch");
  other.SetInitializationVector("0000000000000000");
  std::string a = KelEncryptUtil::EncryptString("LevelInfo", other);
  EXPECT_NE(a, "2BjmByYspLrqWtIq/3DW/w==");
  EXPECT_EQ(KelEncryptUtil::DecryptString(a, other), "LevelInfo");
}

// The empty text fails because even an empty plain text encrypts to one block. "2rX6Vn2D" is valid
// Base64 but holds only 6 bytes, less than a block; the others break the alphabet or the padding
// rules.
TEST_F(KelEncryptUtilTest, TextThatIsNotBase64OfWholeBlocksFails) {
  for (const char* text : {"", "2rX6Vn2DPiI", "2rX6Vn2DPi!=", "2rX6Vn2D",
                           "====", "2rX6Vn2DPiI=2rX6", "2rX6Vn2DPiI==="}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(KelEncryptUtil::DecryptString(text), plat::Error);
  }
}

TEST_F(KelEncryptUtilTest, CipherTextThatDoesNotDecryptToPaddedDataFails) {
  // Sixteen letters take three blocks; the first two alone decrypt to the
  // letters, whose last byte is no pad length.
  ASSERT_EQ(KelEncryptUtil::EncryptString("AAAAAAAAAAAAAAAA"), "7geBLd7eSgQM7aV8PDus3sv0DWWrKX4K");
  // In CBC a block decrypts from itself and the cipher block before it, so cutting off the third
  // leaves the first two intact. The last byte is then 'A', 65, far above the largest pad of 8.
  EXPECT_THROW(KelEncryptUtil::DecryptString("7geBLd7eSgQM7aV8PDus3g=="), plat::Error);

  KelEncryptSettings other;
  other.SetKey("Other8ch");
  other.SetInitializationVector("0000000000000000");
  // The same bytes under another key: garbage whose last byte is no pad.
  EXPECT_THROW(KelEncryptUtil::DecryptString("2BjmByYspLrqWtIq/3DW/w==", other), plat::Error);
}

// The key must be 8 bytes, not 8 characters, and the vector 16 hex digits. The refused calls leave
// the settings without a key, so encrypting with them fails as well.
TEST_F(KelEncryptUtilTest, SettingsRefuseAKeyOrVectorOfTheWrongSize) {
  KelEncryptSettings s;
  EXPECT_THROW(s.SetKey("short"), plat::FieldError);
  EXPECT_THROW(s.SetKey("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x"), plat::FieldError)
      << "9 bytes of UTF-8";
  EXPECT_THROW(s.SetInitializationVector("00"), plat::FieldError);
  EXPECT_THROW(s.SetInitializationVector("000000000000000g"), plat::FieldError);
  EXPECT_THROW(KelEncryptUtil::EncryptString("x", s), plat::Error) << "no key, no cipher";

  // The process id in the name keeps test runs side by side from sharing the file.
  auto file = std::filesystem::temp_directory_path() /
              ("cipher_short_key_" + std::to_string(::getpid()) + ".json");
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(file)
      << R"({"asset":"KelEncryptSettings","fields":{"key":"short","initializationVector":"0000000000000000"}})";
  // Caught by hand because the message matters: it has to name the field at fault.
  try {
    plat::AssetDatabase::Load<KelEncryptSettings>(file.string());
    ADD_FAILURE() << "a short key was read";
  } catch (const plat::Error& e) {
    EXPECT_NE(std::string(e.what()).find("field 'key'"), std::string::npos) << e.what();
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace prefs_test
