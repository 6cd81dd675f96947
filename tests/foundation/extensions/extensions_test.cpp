// The extension families where they can go wrong: the string searches and
// their argument errors, blank tests, rich-text markup, flags, the nearest
// component, transform resets, the time stamp and the shuffle.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

#include "foundation/extensions/kel_component_ext.h"
#include "foundation/extensions/kel_date_time_ext.h"
#include "foundation/extensions/kel_enum_ext.h"
#include "foundation/extensions/kel_list_ext.h"
#include "foundation/extensions/kel_string_ext.h"
#include "foundation/extensions/kel_transform_ext.h"
#include "foundation/extensions/kel_type_ext.h"
#include "foundation/extensions/kel_vector3_ext.h"
#include "param_names.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/light.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

namespace {
using tulvane::KelArgumentError;
using tulvane::KelStringExt;
namespace rich = tulvane::extensions::richtext;

// A search for the n-th occurrence of value from start on, counting from 1; expected is an index
// into the whole string, or -1 for none.
struct IndexCase {
  const char* name;
  const char* src;
  char value;
  int start;
  int n;
  int expected;
};
// Lets GoogleTest show the case's name when it fails.
void PrintTo(const IndexCase& c, std::ostream* os) {
  *os << c.name;
}
class IndexOfNthTest : public ::testing::TestWithParam<IndexCase> {};
TEST_P(IndexOfNthTest, FindsTheNthOccurrence) {
  const IndexCase& c = GetParam();
  std::string s = c.src;
  EXPECT_EQ(KelStringExt::IndexOfNth(s, c.value, c.start, c.n), c.expected);
}
// In "banana" the letter a stands at 1, 3 and 5. Starting at 2 the first hit is 3, counted from
// the beginning of the string and not from the start. An n of 0 is no error but finds nothing, and
// a start equal to the length is allowed, as the empty string shows.
INSTANTIATE_TEST_SUITE_P(Cases, IndexOfNthTest,
                         ::testing::Values(IndexCase{"SecondAOfBanana", "banana", 'a', 0, 2, 3},
                                           IndexCase{"FirstAOfBanana", "banana", 'a', 0, 1, 1},
                                           IndexCase{"ZerothIsNone", "banana", 'a', 0, 0, -1},
                                           IndexCase{"FourthIsNone", "banana", 'a', 0, 4, -1},
                                           IndexCase{"FromIndexTwo", "banana", 'a', 2, 1, 3},
                                           IndexCase{"NoSuchCharacter", "banana", 'z', 0, 1, -1},
                                           IndexCase{"EmptyAtItsEnd", "", 'a', 0, 0, -1}),
                         test_names::ByName{});

// Arguments that must be refused, with the parameter name the error has to carry; missing passes a
// null string.
struct ErrorCase {
  const char* name;
  bool missing;
  int start;
  int n;
  const char* param;
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}
class IndexOfNthErrorTest : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(IndexOfNthErrorTest, NamesTheBadArgument) {
  const ErrorCase& c = GetParam();
  std::string s = "banana";
  try {
    KelStringExt::IndexOfNth(c.missing ? nullptr : &s, 'a', c.start, c.n);
    // FAIL returns from the test body and does not throw, so the handler below cannot swallow it.
    FAIL() << "no error";
  } catch (const KelArgumentError& e) {
    EXPECT_EQ(e.ParamName(), c.param);
    std::string message = e.what();
    // The message texts are compared only for n and startIndex; for a missing string the parameter
    // name is enough.
    if (e.ParamName() == "n") {
      EXPECT_NE(message.find("n must be positive and count must refer to a location within the string."),
                std::string::npos);
    }
    if (e.ParamName() == "startIndex") {
      EXPECT_NE(message.find("Index was out of range. Must be non-negative and less than the size of the collection"),
                std::string::npos);
    }
  }
}
// The string has 6 characters. In NPastTheEnd a start of 3 plus an n of 4 reaches 7, which is an
// error, whereas 4 occurrences from 0 still fit and merely give -1 in the cases above.
INSTANTIATE_TEST_SUITE_P(Cases, IndexOfNthErrorTest,
                         ::testing::Values(ErrorCase{"MissingString", true, 0, 1, "value"},
                                           ErrorCase{"NegativeStart", false, -1, 1, "startIndex"},
                                           ErrorCase{"StartPastTheEnd", false, 7, 1, "startIndex"},
                                           ErrorCase{"NegativeN", false, 0, -1, "n"},
                                           ErrorCase{"NPastTheEnd", false, 3, 4, "n"}),
                         test_names::ByName{});

TEST(StringTests, BlankAndWhitespaceMeanTheSpaceCharacterOnly) {
  EXPECT_TRUE(KelStringExt::IsBlank("   "));
  EXPECT_TRUE(KelStringExt::IsBlank(""));
  EXPECT_FALSE(KelStringExt::IsBlank("\t"));
  EXPECT_TRUE(KelStringExt::IsWhitespace(" "));
  // IsWhitespace asks for exactly one space, so two spaces fail here although IsBlank accepts any
  // number of them.
  EXPECT_FALSE(KelStringExt::IsWhitespace("  "));
  EXPECT_FALSE(KelStringExt::IsNotEmptyOrWhitespace(""));
  EXPECT_TRUE(KelStringExt::IsNotEmptyOrWhitespace("a"));
  EXPECT_TRUE(tulvane::KelCharExt::IsWhitespace(' '));
  EXPECT_FALSE(tulvane::KelCharExt::IsWhitespace('\n'));
  // Passed by pointer, as these variants also take null. Tab and newline count here, unlike in
  // IsBlank.
  std::string tab = "\t\n";
  EXPECT_TRUE(KelStringExt::IsNullOrWhiteSpace(&tab)) << "the general sense";
  EXPECT_TRUE(KelStringExt::IsNullOrBlank(nullptr));
  EXPECT_FALSE(KelStringExt::IsNotNullOrEmpty(nullptr));
  EXPECT_EQ(KelStringExt::IndexOfFirstDigit("ab3c"), 2);
  // -1 stands for not found, as in IndexOfNth.
  EXPECT_EQ(KelStringExt::IndexOfFirstLetter("12"), -1);
}

TEST(RichTextTests, WrapsInTheLabelsMarkup) {
  EXPECT_EQ(rich::KelStringExt::ToBold("x"), "<b>x</b>");
  EXPECT_EQ(rich::KelStringExt::ToSuperscript("2"), "<sup>2</sup>");
  // Each channel is scaled to 0..255 and rounded: 0.5 gives 127.5 and so 80 in hex. The alpha of
  // 0.2 is left out of the tag.
  EXPECT_EQ(rich::KelStringExt::ToColor("x", plat::Vec4(1, 0.5f, 0, 0.2f)),
            "<color=#FF8000>x</color>");
  // A colour given as text goes into the tag as it is.
  EXPECT_EQ(rich::KelStringExt::ToColor("x", "red"), "<color=red>x</color>");
  EXPECT_EQ(rich::KelStringExt::ToSize("x", 12), "<size=12>x</size>");
  // Numbers are written without needless zeros: 1.5 stays 1.5, and the 10.0 given to ToPosition
  // below becomes 10.
  EXPECT_EQ(rich::KelStringExt::ToSize("x", 1.5f), "<size=1.5>x</size>");
  EXPECT_EQ(rich::KelStringExt::ToSizeIncrement("x", 4), "<size=+4>x</size>");
  // The sign comes from the method, so the caller gives the amount without one, here with its
  // unit.
  EXPECT_EQ(rich::KelStringExt::ToSizeDecrement("x", "2em"), "<size=-2em>x</size>");
  EXPECT_EQ(rich::KelStringExt::ToSizePercent("x", 80), "<size=80%>x</size>");
  EXPECT_EQ(rich::KelStringExt::ToPosition("x", 10.0f), "<pos=10>x</pos>");
  // The odd one out: it appends a tab character and adds no markup.
  EXPECT_EQ(rich::KelStringExt::ToTab("x"), "x\t");
}

// All names the combination of Hats and Boots, so the value 3 is written with that one name
// instead of a list.
enum class Unlocks : unsigned { None = 0, Hats = 1, Boots = 2, All = 3 };
KEL_FLAGS_NAMES(Unlocks, None, Hats, Boots, All)
struct Tooltip {
  const char* text;
};
// Only Hats gets a Tooltip, which leaves Boots to show what a member without one returns.
KEL_ENUM_ATTRIBUTES(Unlocks, Tooltip, {Unlocks::Hats, Tooltip{"A hat"}})

TEST(EnumTests, FlagsOfAnEmptyListAndAttributesOfMembers) {
  using tulvane::extensions::KelEnumExt;
  // An empty list asks for nothing, so HasFlags holds for any value while HasAnyFlag cannot.
  EXPECT_TRUE(KelEnumExt::HasFlags(Unlocks::Hats, {})) << "all of none";
  EXPECT_FALSE(KelEnumExt::HasAnyFlag(Unlocks::All, {})) << "any of none";
  EXPECT_TRUE(KelEnumExt::HasFlags(Unlocks::All, {Unlocks::Hats, Unlocks::Boots}));
  EXPECT_FALSE(KelEnumExt::HasFlags(Unlocks::Hats, {Unlocks::Hats, Unlocks::Boots}));
  EXPECT_TRUE(KelEnumExt::HasAnyFlag(Unlocks::Hats, {Unlocks::Hats, Unlocks::Boots}));
  // Fatal, because the next line dereferences the result.
  ASSERT_TRUE(KelEnumExt::GetAttribute<Tooltip>(Unlocks::Hats));
  EXPECT_STREQ(KelEnumExt::GetAttribute<Tooltip>(Unlocks::Hats)->text, "A hat");
  // Two different misses with the same result: here the Tooltip table exists but has no entry for
  // Boots, while below the enum has no table for int at all.
  EXPECT_FALSE(KelEnumExt::GetAttribute<Tooltip>(Unlocks::Boots));
  EXPECT_FALSE(KelEnumExt::GetAttribute<int>(Unlocks::Boots)) << "no table of that attribute";
  EXPECT_EQ(KelEnumExt::ToString(Unlocks::All), "All") << "the enum's own name table";
  EXPECT_EQ(KelEnumExt::Parse<Unlocks>("Hats, Boots"), Unlocks::All);
}

TEST(VectorTests, CopiesWithNamedComponentsChanged) {
  using tulvane::KelVector3Ext;
  plat::Vec3 v{1, 2, 3};
  EXPECT_EQ(KelVector3Ext::SetXZ(v, 7, 8), plat::Vec3(7, 2, 8));
  EXPECT_EQ(KelVector3Ext::IncreaseY(v, 1), plat::Vec3(1, 3, 3));
  // The Vec2 is taken in the order of the name: its x is subtracted from y and its y from z,
  // giving 2 - 1 and 3 - 1.
  EXPECT_EQ(KelVector3Ext::DecreaseNewYZ(v, plat::Vec2(1, 1)), plat::Vec3(1, 1, 2));
  EXPECT_EQ(KelVector3Ext::ResetXY(v), plat::Vec3(0, 0, 3));
  EXPECT_EQ(KelVector3Ext::XZ(v), plat::Vec2(1, 3));
  // The number replaces y instead of filling w, which becomes 0.
  EXPECT_EQ(KelVector3Ext::ToVector4Y(v, 9), plat::Vec4(1, 9, 3, 0));
  EXPECT_EQ(v, plat::Vec3(1, 2, 3)) << "src is untouched";
}

TEST(ComponentTests, ClosestOfAListAndTransformResets) {
  plat::World w;
  plat::Object* a = w.CreateObject("a");
  plat::Object* b = w.CreateObject("b");
  plat::Object* c = w.CreateObject("c");
  // b and c end up 3 away from a, on opposite sides, so only their order in the list can decide.
  b->Tf().SetPosition({3, 0, 0});
  c->Tf().SetPosition({-3, 0, 0});
  auto* src = a->AddComponent<plat::CanvasGroup>();
  auto* cb = b->AddComponent<plat::CanvasGroup>();
  auto* cc = c->AddComponent<plat::CanvasGroup>();
  std::vector<plat::CanvasGroup*> list{cb, cc};
  EXPECT_EQ(tulvane::KelComponentExt::GetSoClosest<plat::CanvasGroup>(*src, list), cb)
      << "the first of equal distances";
  // An empty list gives null, so callers have to check the result.
  EXPECT_EQ(tulvane::KelComponentExt::GetSoClosest<plat::CanvasGroup>(*src, {}), nullptr);
  EXPECT_TRUE(tulvane::KelComponentExt::HasComponent<plat::CanvasGroup>(*src));
  // The component already on the object comes back; a second one would have another address.
  EXPECT_EQ(tulvane::KelSceneObjectExt::GetOrAddComponent<plat::CanvasGroup>(*a), src);

  // b gets a parent that is moved, scaled and turned, so a reset that only zeroed the local
  // position would leave it at (-3, 0, 0) and fail below.
  b->Tf().SetParent(&c->Tf());
  c->Tf().SetLocalScale({2, 2, 2});
  c->Tf().SetLocalEulerAngles({0, 90, 0});
  b->Tf().SetLocalEulerAngles({10, 20, 30});
  b->Tf().SetLocalScale({3, 1, 1});
  tulvane::KelTransformExt::ResetTransform(b->Tf());
  EXPECT_NEAR(glm::length(b->Tf().Position()), 0, 1e-5f) << "at the world origin";
  // A quaternion and its negative are the same rotation, hence the absolute value; 1 means no
  // rotation is left.
  EXPECT_NEAR(std::abs(glm::dot(b->Tf().LocalRotation(), plat::Identity())), 1, 1e-6f);
  EXPECT_EQ(b->Tf().LocalScale(), plat::Vec3(1));
  EXPECT_EQ(tulvane::KelTransformExt::GetChildren(c->Tf()).size(), 1u);
  tulvane::KelTransformExt::SetPositionY(c->Tf(), 5);
  // Only y changes; the x of -3 set earlier has to survive.
  EXPECT_EQ(c->Tf().Position(), plat::Vec3(-3, 5, 0));
}

// 14 digits for date and time, from the year to the second, are followed by the 7 digits of the
// fraction, which makes 21.
TEST(DateTimeTests, LongTimeStampHasTwentyOneDigits) {
  auto t = tulvane::data::KelDateTime::FromParts(2026, 3, 9, 17, 5, 4, 1234567);
  EXPECT_EQ(tulvane::KelDateTimeExt::ToLongTimeStampString(t), "202603091705041234567");
  auto u = tulvane::data::KelDateTime::FromParts(2026, 3, 9, 17, 6, 4);
  // t and u share the hour but differ in the minute, 5 against 6.
  EXPECT_TRUE(tulvane::KelDateTimeExt::IsSameHour(t, u));
  EXPECT_FALSE(tulvane::KelDateTimeExt::IsSameMinute(t, u));
  // Equal to t in everything but the year, so comparing only month and day would wrongly call it
  // the same day.
  auto other = tulvane::data::KelDateTime::FromParts(2025, 3, 9, 17, 5, 4, 1234567);
  EXPECT_FALSE(tulvane::KelDateTimeExt::IsSameDay(t, other)) << "the same day of another year";
}

TEST(ListTests, ShuffleKeepsTheElementsAndFollowsTheSeed) {
  plat::World w;  // whose random generator seeds the shuffles
  // Seeds the shared generator and then shuffles a fresh list of 0 to 19, so the seed is the only
  // thing that differs between calls.
  auto shuffled = [](std::uint64_t seed) {
    plat::Random::InitState(seed);
    std::vector<int> v(20);
    std::iota(v.begin(), v.end(), 0);
    tulvane::KelIListExt::Shuffle(v);
    return v;
  };
  std::vector<int> a = shuffled(5), b = shuffled(5), c = shuffled(6);
  EXPECT_EQ(a, b);
  // 20 elements have so many orders that two seeds giving the same one would be a remarkable
  // accident.
  EXPECT_NE(a, c);
  // Sorting a copy and comparing it with 0 to 19 shows that no element was lost or repeated.
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> all(20);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(sorted, all);
  // With a single element there is nothing to swap, and the list must come back as it was.
  std::vector<int> one{7};
  tulvane::KelIListExt::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

TEST(TypeTests, ChildrenTypesComeFromTheRegistry) {
  // The names come from types registered with the platform, so a Graphic subclass that is not
  // registered would not be listed.
  auto names = tulvane::KelTypeUtil::GetTypesAsString<plat::Graphic>();
  for (const char* n : {"Image", "Text", "Button"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  EXPECT_EQ(std::find(names.begin(), names.end(), "Graphic"), names.end()) << "T itself excluded";
  // Registered as well, but not derived from Graphic.
  EXPECT_EQ(std::find(names.begin(), names.end(), "CanvasGroup"), names.end());
  const plat::TypeInfo& graphic = plat::TypeOf<plat::Graphic>();
  // The type to test comes first and the base second; swapping them would ask the opposite
  // question.
  EXPECT_TRUE(tulvane::KelTypeExt::IsTypeOrSubclassOf(plat::TypeOf<plat::Button>(), graphic));
  EXPECT_FALSE(tulvane::KelTypeExt::IsTypeOrSubclassOf(plat::TypeOf<plat::CanvasGroup>(), graphic));
  for (const plat::TypeInfo* t : tulvane::KelTypeExt::GetConcreteTypesSubclassOf(graphic)) {
    EXPECT_TRUE(t->IsA(graphic)) << t->name;
    // Concrete means that the registry can make one: the entry has to carry a create function.
    EXPECT_TRUE(t->create) << t->name;
  }
}

}  // namespace
