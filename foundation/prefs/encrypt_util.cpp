/*
 * Turns text into Base64 DES cipher text and back. The short overloads fetch the project's
 * settings and pass them to the full ones. Encrypting pads the bytes, chains them through DES and
 * encodes the result; decrypting runs the steps backwards and checks the form at each stage before
 * going on. Both start from KeyOf, which refuses incomplete settings before any data is touched.
 */
#include "foundation/prefs/encrypt_util.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdint>
#include <vector>

#include "platform/core/error.h"

namespace tulvane::security {
namespace {

constexpr std::size_t kBlock = DES_BLOCK_SIZE;

// The block functions in the form the chaining mode calls them.
void Encrypt(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void Decrypt(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// Nettle's DES uses one key schedule for both directions, so the result serves encrypting and
// decrypting alike.
des_ctx KeyOf(const KelEncryptSettings& s) {
  if (!s.IsComplete()) throw plat::Error("the cipher settings lack a key or a vector");
  des_ctx ctx{};
  auto key = s.KeyBytes();
  // Nettle refuses weak keys; the parity bits are ignored.
  if (!des_set_key(&ctx, key.data())) throw plat::Error("the cipher key is a weak DES key");
  return ctx;
}

std::vector<std::uint8_t> FromBase64(std::string_view text) {
  std::size_t significant = 0;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') ++significant;
  if (significant == 0 || significant % 4 != 0) throw plat::Error("not Base64 text");
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  // The macro gives an upper bound; the real byte count comes back in length, and the buffer is
  // cut to it below.
  std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
  std::size_t length = out.size();
  if (!base64_decode_update(&ctx, &length, out.data(), text.size(), text.data()) ||
      !base64_decode_final(&ctx))
    throw plat::Error("not Base64 text");
  out.resize(length);
  return out;
}

}  // namespace

std::string KelEncryptUtil::EncryptString(std::string_view value) {
  // The temporary shared_ptr lives until the end of this statement, so the settings outlast the
  // call.
  return EncryptString(value, *KelEncryptSettings::Project());
}

std::string KelEncryptUtil::DecryptString(std::string_view value) {
  return DecryptString(value, *KelEncryptSettings::Project());
}

std::string KelEncryptUtil::EncryptString(std::string_view value,
                                          const KelEncryptSettings& settings) {
  des_ctx ctx = KeyOf(settings);
  // From 1 to 8, never 0: 5 bytes get 3 bytes of value 3, and 8 bytes get a whole extra block, so
  // the last byte always tells DecryptString how many to drop.
  std::size_t pad = kBlock - value.size() % kBlock;
  std::vector<std::uint8_t> plain(value.begin(), value.end());
  plain.insert(plain.end(), pad, static_cast<std::uint8_t>(pad));
  std::vector<std::uint8_t> sealed(plain.size());
  // A copy, because CBC overwrites the vector with the last cipher block as it runs.
  auto iv = settings.VectorBytes();
  cbc_encrypt(&ctx, Encrypt, kBlock, iv.data(), plain.size(), sealed.data(), plain.data());
  std::string out(BASE64_ENCODE_RAW_LENGTH(sealed.size()), '\0');
  base64_encode_raw(out.data(), sealed.size(), sealed.data());
  return out;
}

std::string KelEncryptUtil::DecryptString(std::string_view value,
                                          const KelEncryptSettings& settings) {
  des_ctx ctx = KeyOf(settings);
  std::vector<std::uint8_t> sealed = FromBase64(value);
  if (sealed.empty() || sealed.size() % kBlock != 0)
    throw plat::Error("the cipher text is not whole DES blocks");
  std::vector<std::uint8_t> plain(sealed.size());
  auto iv = settings.VectorBytes();
  cbc_decrypt(&ctx, Decrypt, kBlock, iv.data(), sealed.size(), plain.data(), sealed.data());
  // The range is tested first so that the loop stays inside the data, which holds at least one
  // block. If the last byte is 3, the last three bytes must all be 3.
  std::size_t pad = plain.back();
  bool padded = pad >= 1 && pad <= kBlock;
  for (std::size_t i = 0; padded && i < pad; ++i) padded = plain[plain.size() - 1 - i] == pad;
  if (!padded) throw plat::Error("the cipher text does not decrypt to padded data");
  return std::string(plain.begin(), plain.end() - static_cast<std::ptrdiff_t>(pad));
}

}  // namespace tulvane::security
