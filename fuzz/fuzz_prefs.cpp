// The typed encodings of the preference store: stored text read as a
// date-time, a time-span, an enum or flags by name, a bool, and as cipher
// text. Text that reads gives a value whose own text form reads back as the
// same value; text that does not is a KelFormatError (a plat::Error for the
// cipher). Nothing may crash, hang or leak.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/extensions/enum_names.h"
#include "foundation/prefs/prefs.h"
#include "fuzz_support.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"

namespace brindle_fuzz {

using tulvane::KelFormatError;
using namespace tulvane::data;

enum class Lane : std::int64_t { Slow = -9'000'000'000'000, Middle = 0, Fast = 9'000'000'000'000 };
KEL_ENUM_NAMES(Lane, Slow, Middle, Fast)
enum class Extras : std::uint8_t { None = 0, Hat = 1, Boots = 2, Cape = 128, All = 131 };
KEL_FLAGS_NAMES(Extras, None, Hat, Boots, Cape, All)

void DateTime(const std::string& text) {
  KelDateTime first;
  try {
    first = KelParseRoundTrip(text);
  } catch (const KelFormatError&) {
    return;
  }
  const std::string written = KelFormatRoundTrip(first);
  KelDateTime again;
  try {
    again = KelParseRoundTrip(written);
  } catch (const KelFormatError& e) {
    Broken("a written date-time does not read: " + written + ": " + e.what());
  }
  Check(again == first, "a date-time read back differs: " + written);
  Check(KelFormatRoundTrip(again) == written, "a date-time writes differently the second time");
}

void TimeSpan(const std::string& text) {
  KelTimeSpan first;
  try {
    first = KelParseConstant(text);
  } catch (const KelFormatError&) {
    return;
  }
  const std::string written = KelFormatConstant(first);
  KelTimeSpan again;
  try {
    again = KelParseConstant(written);
  } catch (const KelFormatError& e) {
    Broken("a written time-span does not read: " + written + ": " + e.what());
  }
  Check(again == first, "a time-span read back differs: " + written);
}

template <class E>
void Enum(const std::string& text) {
  E first;
  try {
    first = tulvane::KelEnumParse<E>(text);
  } catch (const KelFormatError&) {
    return;
  }
  const std::string written = tulvane::KelEnumToString(first);
  try {
    Check(tulvane::KelEnumParse<E>(written) == first, "an enum read back differs: " + written);
  } catch (const KelFormatError& e) {
    Broken("a written enum does not read: " + written + ": " + e.what());
  }
}

// The store's own reads of text under each type.
void Stored(const std::string& text) {
  plat::World world;
  KelPrefs::SetString("Key", text);
  try {
    KelPrefs::GetDateTime("Key", {});
  } catch (const KelFormatError&) {
  }
  try {
    KelPrefs::GetTimeSpan("Key", {});
  } catch (const KelFormatError&) {
  }
  try {
    KelPrefs::GetEnum<Extras>("Key", Extras::None);
  } catch (const KelFormatError&) {
  }
  // A bool is stored as an integer; text under its key reads as 0, false.
  Check(!KelPrefs::GetBool("Key", false) && !KelPrefs::GetBool("Key", true),
        "text under a key read as a bool");
  Check(KelPrefs::GetString("Key") == text, "reading typed values changed the stored text");
}

void Cipher(const std::string& text) {
  plat::World world;
  using tulvane::security::KelEncryptUtil;
  std::string plain;
  try {
    plain = KelEncryptUtil::DecryptString(text);
  } catch (const plat::Error&) {
    plain = text;  // not cipher text: seal it instead
  }
  const std::string sealed = KelEncryptUtil::EncryptString(plain);
  try {
    Check(KelEncryptUtil::DecryptString(sealed) == plain, "sealed text opens as other text");
  } catch (const plat::Error& e) {
    Broken(std::string("sealed text does not open: ") + e.what());
  }
}

}  // namespace brindle_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brindle_fuzz::InitProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int which = in.ConsumeIntegralInRange(0, 5);
  const std::string text = in.ConsumeRemainingBytesAsString();
  switch (which) {
    case 0:
      brindle_fuzz::DateTime(text);
      break;
    case 1:
      brindle_fuzz::TimeSpan(text);
      break;
    case 2:
      brindle_fuzz::Enum<brindle_fuzz::Lane>(text);
      break;
    case 3:
      brindle_fuzz::Enum<brindle_fuzz::Extras>(text);
      break;
    case 4:
      brindle_fuzz::Stored(text);
      break;
    default:
      brindle_fuzz::Cipher(text);
      break;
  }
  return 0;
}
