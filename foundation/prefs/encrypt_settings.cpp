/*
 * Checks and holds the key and vector that the cipher works with. Loading goes through the asset
 * database, with Declare naming the two JSON fields and tying each to a setter that validates. A
 * refused value throws before anything is assigned, so the previous one stays. The cipher takes
 * raw bytes from KeyBytes and VectorBytes after checking IsComplete.
 */
#include "foundation/prefs/encrypt_settings.h"

#include <algorithm>
#include "platform/core/type_builder.h"

namespace tulvane::security {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::shared_ptr<KelEncryptSettings> KelEncryptSettings::Project() {
  return plat::AssetDatabase::Load<KelEncryptSettings>(kPath);
}

void KelEncryptSettings::SetKey(std::string key) {
  if (key.size() != 8) throw plat::FieldError("the key is 8 bytes of text");
  key_ = std::move(key);
}

void KelEncryptSettings::SetInitializationVector(std::string hex) {
  if (hex.size() != 16 ||
      !std::all_of(hex.begin(), hex.end(), [](char c) { return HexDigit(c) >= 0; }))
    throw plat::FieldError("the initialization vector is 16 hex digits");
  // Two digits make one byte, high digit first: "1f" gives 1 * 16 + 15 = 31.
  for (std::size_t i = 0; i < 8; ++i)
    iv_[i] = static_cast<std::uint8_t>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
  ivHex_ = std::move(hex);
}

KelEncryptSettings::Block KelEncryptSettings::KeyBytes() const {
  // Zero-filled at first, since key_ is empty until SetKey accepts a value.
  Block b{};
  std::copy_n(key_.begin(), std::min<std::size_t>(key_.size(), 8), b.begin());
  return b;
}

KelEncryptSettings::Block KelEncryptSettings::VectorBytes() const {
  return iv_;
}

void KelEncryptSettings::Declare(plat::TypeBuilder<KelEncryptSettings>& t) {
  using S = KelEncryptSettings;
  t.Property("key", &S::Key, &S::SetKey)
      .Property("initializationVector", &S::InitializationVector, &S::SetInitializationVector);
}

PLAT_REGISTER(KelEncryptSettings);

}  // namespace tulvane::security
