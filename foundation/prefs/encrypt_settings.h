#pragma once
// The key and initialization vector of KelEncryptUtil, kept in a settings
// file rather than in the code (assets/settings/cipher.json):
//   {"asset":"KelEncryptSettings",
//    "fields":{"key":"<8 characters>","initializationVector":"<16 hex digits>"}}
// The key is the 8 bytes of its UTF-8 text; the vector is 8 bytes written
// as hex. Other values are refused when the file is read.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/asset.h"

namespace tulvane::security {

class KelEncryptSettings : public plat::Asset {
  PLAT_ASSET(KelEncryptSettings, plat::Asset)

 public:
  static constexpr const char* kPath = "settings/cipher.json";
  using Block = std::array<std::uint8_t, 8>;

  // The project's file, read once through the asset database; a missing or
  // broken file is an error (there is no built-in key).
  static std::shared_ptr<KelEncryptSettings> Project();

  std::string Key() const { return key_; }
  // A plat::FieldError unless it is 8 bytes.
  void SetKey(std::string key);
  std::string InitializationVector() const { return ivHex_; }
  // A plat::FieldError unless it is 16 hex digits.
  void SetInitializationVector(std::string hex);

  // Both set.
  bool IsComplete() const { return key_.size() == 8 && ivHex_.size() == 16; }
  Block KeyBytes() const;
  Block VectorBytes() const;

  static void Declare(plat::TypeBuilder<KelEncryptSettings>& t);

 private:
  std::string key_;
  std::string ivHex_;
  Block iv_{};
};

}  // namespace tulvane::security
