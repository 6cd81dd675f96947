#pragma once
// A stable 64-bit hash of bytes for state fingerprints (the same value on
// every little-endian platform and build), not for security: FNV-1a's step
// taken over 8-byte words, then over the bytes left, so that big meshes hash
// fast.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace plat {

class StateHasher {
 public:
  StateHasher& Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      Step(w);
    }
    for (; i < size; ++i) Step(p[i]);
    return *this;
  }
  // Text with its length, so that "ab" + "c" and "a" + "bc" differ.
  StateHasher& Text(std::string_view s) {
    return Value(static_cast<std::uint64_t>(s.size())).Bytes(s.data(), s.size());
  }
  template <class T>
  StateHasher& Value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Bytes(&v, sizeof v);
  }
  template <class T>
  StateHasher& List(const std::vector<T>& v) {
    Value(static_cast<std::uint64_t>(v.size()));
    return v.empty() ? *this : Bytes(v.data(), v.size() * sizeof(T));
  }
  std::uint64_t Get() const { return h_; }

 private:
  void Step(std::uint64_t v) {
    h_ ^= v;
    h_ *= 0x100000001b3ull;
  }
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace plat
