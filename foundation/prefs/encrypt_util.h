#pragma once
// A text cipher: DES in cipher-block chaining with PKCS #7 padding over the
// UTF-8 bytes, written as Base64. The key and vector come from
// KelEncryptSettings (the project's settings file unless given).
//
//   std::string sealed = KelEncryptUtil::EncryptString("héllo");
//   KelEncryptUtil::DecryptString(sealed) == "héllo"
//
// The empty text encrypts to one block: 12 Base64 characters. Text that is
// not Base64 of whole blocks, or that does not decrypt to correctly padded
// data, is a plat::Error for the caller. (DES is the stored form of this
// cipher and is kept for it; it protects nothing of value.)

#include <string>
#include <string_view>

#include "foundation/prefs/encrypt_settings.h"

namespace tulvane::security {

class KelEncryptUtil {
 public:
  static std::string EncryptString(std::string_view value);
  static std::string DecryptString(std::string_view value);
  static std::string EncryptString(std::string_view value, const KelEncryptSettings& settings);
  static std::string DecryptString(std::string_view value, const KelEncryptSettings& settings);
};

}  // namespace tulvane::security
