// JSON records: any text is read as each saved record and as a record with
// every kind of field. Text that reads gives a record that writes and reads
// back as itself; text that does not is a JsonError, and as a stored
// record it is set aside under "<key>.corrupt" with the text kept. Nothing
// may crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/prefs/kel_enum_ext.h"
#include "framework/level/pav_level_info_entity.h"
#include "framework/level/pav_pref_keys.h"
#include "framework/level/pav_user_info_entity.h"
#include "fuzz_support.h"
#include "platform/core/world.h"
#include "platform/json/record.h"
#include "platform/prefs/prefs.h"

namespace brindle_fuzz {

enum class Mood : std::int8_t { Calm = -1, Keen = 3 };

struct Leg {
  float seconds = 0;
  std::vector<std::int16_t> marks;
  static constexpr auto Fields() {
    return std::make_tuple(plat::JsonField("seconds", &Leg::seconds), plat::JsonField("marks", &Leg::marks));
  }
  friend bool operator==(const Leg&, const Leg&) = default;
};

// A field of every kind the record form writes.
struct EveryKind {
  bool on = false;
  std::uint8_t small = 0;
  std::int64_t big = 0;
  std::uint64_t huge = 0;
  float ratio = 0;
  double precise = 0;
  std::string name;
  Mood mood = Mood::Calm;
  std::optional<std::int32_t> maybe;
  std::vector<float> weights;
  std::vector<Leg> legs;
  std::optional<Leg> spare;
  static constexpr auto Fields() {
    return std::make_tuple(
        plat::JsonField("on", &EveryKind::on), plat::JsonField("small", &EveryKind::small),
        plat::JsonField("big", &EveryKind::big), plat::JsonField("huge", &EveryKind::huge),
        plat::JsonField("ratio", &EveryKind::ratio), plat::JsonField("precise", &EveryKind::precise),
        plat::JsonField("name", &EveryKind::name), plat::JsonField("mood", &EveryKind::mood),
        plat::JsonField("maybe", &EveryKind::maybe), plat::JsonField("weights", &EveryKind::weights),
        plat::JsonField("legs", &EveryKind::legs), plat::JsonField("spare", &EveryKind::spare));
  }
  friend bool operator==(const EveryKind&, const EveryKind&) = default;
};

template <class T>
void RoundTrip(std::string_view text) {
  T read;
  try {
    read = plat::FromJson<T>(text);
  } catch (const plat::JsonError&) {
    return;
  }
  const std::string written = plat::ToJson(read);
  T again;
  try {
    again = plat::FromJson<T>(written);
  } catch (const plat::JsonError& e) {
    Broken(std::string("a written record does not read: ") + e.what() + ": " + written);
  }
  Check(again == read, "a record read back differs: " + written);
  Check(plat::ToJson(again) == written, "a record writes differently the second time: " + written);
}

// The saved level record through the preference store.
void Stored(std::string_view text) {
  using tulvane::data::KelEnumExt;
  using tulvane::hypercasual::PavLevelInfoEntity;
  using tulvane::hypercasual::PavPrefKeys;
  plat::World world;
  plat::Prefs::SetString("LevelInfo", std::string(text));
  bool reads = true;
  std::optional<PavLevelInfoEntity> direct;
  try {
    direct = plat::FromJson<PavLevelInfoEntity>(text);
  } catch (const plat::JsonError&) {
    reads = false;
  }
  std::optional<PavLevelInfoEntity> got = KelEnumExt::GetObject<PavLevelInfoEntity>(PavPrefKeys::LevelInfo);
  if (got) {
    Check(reads && *got == *direct, "a stored record reads otherwise than its text");
    Check(plat::Prefs::GetString("LevelInfo") == text, "reading a stored record changed it");
  } else if (plat::Prefs::HasKey("LevelInfo.corrupt")) {
    Check(!reads, "a readable record was set aside");
    Check(plat::Prefs::GetString("LevelInfo.corrupt") == text, "a record set aside lost its text");
    Check(!plat::Prefs::HasKey("LevelInfo"), "a record set aside is still in place");
  } else {
    // Only blank text or null reads as no record without being set aside.
    const auto b = text.find_first_not_of(" \t\r\n");
    const auto e = text.find_last_not_of(" \t\r\n");
    Check(b == std::string_view::npos || text.substr(b, e - b + 1) == "null",
          "a record that does not read was neither given nor set aside");
  }
}

}  // namespace brindle_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = brindle_fuzz::Text(data, size);
  brindle_fuzz::RoundTrip<tulvane::hypercasual::PavLevelInfoEntity>(text);
  brindle_fuzz::RoundTrip<tulvane::hypercasual::PavUserInfoEntity>(text);
  brindle_fuzz::RoundTrip<brindle_fuzz::EveryKind>(text);
  brindle_fuzz::Stored(text);
  return 0;
}
