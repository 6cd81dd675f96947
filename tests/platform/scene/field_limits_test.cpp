// Field limits as loading and --check hold files to them: numbers (each of
// a vector) within the declared range, edges included; read-only fields
// never set by a file, in a scene, a template override or an asset.

#include <gtest/gtest.h>

#include <limits>

#include "param_names.h"
#include "platform/core/asset.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {
using namespace plat;

// Each field carries a different kind of limit, so that one component covers them all: two-sided,
// per vector component, minimum only, read-only, inside nested lists, or none but that of its C++
// type.
class Limited : public Component {
  PLAT_COMPONENT(Limited, Component)
 public:
  float share = 0.5f;
  Vec3 tint{0};
  int steps = 1;
  float state = 0;
  // Declares no range, so the bounds come from the type: 0 to 255. Converting first and checking
  // afterwards would let -1 through as 255 and 256 as 0.
  std::uint8_t shade = 0;
  // With no declared range either, the bound here is the largest float, about 3.4e38, which is why
  // 1e39 is refused rather than turned into infinity.
  float gain = 0;
  std::vector<std::vector<int>> pairs;
  // The lower edge 0.01 has no exact float. The nearest one reads 0.009999999776482582 as a
  // double, slightly below 0.01, and must still be accepted, or a value sitting on the edge could
  // not be written out and loaded again.
  float radius = 1;
  static void Declare(TypeBuilderFor<Limited> auto& t) {
    // Range, Limits and ReadOnly apply to the Field named just before them, so moving one changes
    // which field it limits. The Limits call on steps gives a minimum of 1, no maximum, and leaves
    // the field writable.
    t.Field("share", &Limited::share)
        .Range(0, 1)
        .Field("tint", &Limited::tint)
        .Range(0, 1)
        .Field("steps", &Limited::steps)
        .Limits(FieldLimits{1, std::nullopt, false})
        .Field("state", &Limited::state)
        .ReadOnly()
        .Field("shade", &Limited::shade)
        .Field("gain", &Limited::gain)
        .Field("pairs", &Limited::pairs)
        .Range(0, 31)
        .Field("radius", &Limited::radius)
        .Range(0.01, 10);
  }
};
PLAT_REGISTER(Limited);

// Spends what its `widgets` would make from the file's budget of 10.
class Budgeted : public Component {
  PLAT_COMPONENT(Budgeted, Component)
 public:
  // The default counts against the budget too: a Budgeted without any fields in the file still
  // spends 1.
  int widgets = 1;
  static void Declare(TypeBuilderFor<Budgeted> auto& t) {
    t.Field("widgets", &Budgeted::widgets)
        .Range(0, 1000)
        .Check([](const Budgeted& b, BuildBudget& budget) {
          // Thrown ahead of Spend, so that 13, which is also beyond the budget of 10, is reported
          // with this message.
          if (b.widgets == 13) throw FieldError("13 widgets are unlucky");
          // Amounts spent under the same name add up over the file: 6 and then 5 make 11, and the
          // object that spent the 5 is the one blamed.
          budget.Spend("widgets", b.widgets, 10);
        });
  }
};
PLAT_REGISTER(Budgeted);

// The asset counterpart of Limited, showing that a range declared on an asset type is enforced
// when the AssetDatabase reads it.
class LimitedSettings : public Asset {
  PLAT_COMPONENT(LimitedSettings, Asset)
 public:
  float gain = 1;
  static void Declare(TypeBuilderFor<LimitedSettings> auto& t) { t.Field("gain", &LimitedSettings::gain).Range(0, 2); }
};
PLAT_REGISTER(LimitedSettings);

// `fields` is a whole JSON object pasted into the scene text, and `error` needs to be only a part
// of the message.
struct LimitCase {
  const char* name;
  const char* fields;
  const char* error;  // empty: loads
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing case is shown by its
// name instead of as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class FieldLimitsTest : public AssetsDir, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(FieldLimitsTest, CheckAndLoadingAgree) {
  const LimitCase& c = GetParam();
  // The tail closes, in order, the component, its list, the object, the object list and the file,
  // so `fields` has to bring its own braces.
  Write("scenes/s.json", std::string(R"({"objects":[{"name":"A","components":[{"type":"Limited","fields":)") +
                             c.fields + "}]}]}");
  auto errors = CheckFile(Path("scenes/s.json"));
  if (!*c.error) {
    // The streamed part is evaluated only when the expectation fails, and then the list has at
    // least one entry, so front() is never called on an empty one.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return;
  }
  // An ASSERT, because the lines below index errors[0]. It also proves that one bad value is
  // reported once.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  // Hides the fixture's `w`. The scene is given by its full path instead of one relative to the
  // asset root.
  World w;
  EXPECT_THROW(SceneManager::LoadSceneFile(Path("scenes/s.json")), ContentError) << "loading refuses it too";
}

// 4294967300 is 2^32 + 4. Cut down to 32 bits it would become 4, which satisfies the minimum of 1
// on steps, so the number has to be compared before it is converted. The message then quotes the
// range of the type, not the declared one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldLimitsTest,
    ::testing::Values(
        LimitCase{"InsideTheRange", R"({"share":0.25,"tint":[0,0.5,1],"steps":3})", ""},
        LimitCase{"EdgesIncluded", R"({"share":1,"tint":[0,0,0],"steps":1})", ""},
        LimitCase{"BelowTheRange", R"({"share":-0.01})",
                  "field 'share': -0.01 is outside the range [0, 1]"},
        LimitCase{"AboveTheRange", R"({"share":1.5})",
                  "field 'share': 1.5 is outside the range [0, 1]"},
        LimitCase{"OneComponentOfAVector", R"({"tint":[0,2,0]})", "field 'tint': 2 is outside"},
        LimitCase{"OnlyAMinimum", R"({"steps":0})", "0 is outside the range [1, inf]"},
        LimitCase{"WrongFormStillReportedAsSuch", R"({"share":"half"})", "expected a number"},
        LimitCase{"ReadOnlySet", R"({"state":0})", "field 'state': read-only"},
        LimitCase{"IntegerBeyondItsTypeNotWrapped", R"({"steps":4294967300})",
                  "field 'steps': 4294967300 is outside the range [-2147483648, 2147483647]"},
        LimitCase{"NegativeIntoUnsigned", R"({"shade":-1})",
                  "field 'shade': -1 is outside the range [0, 255]"},
        LimitCase{"UnsignedEdge", R"({"shade":255})", ""},
        LimitCase{"UnsignedBeyond", R"({"shade":256})",
                  "field 'shade': 256 is outside the range [0, 255]"},
        LimitCase{"BeyondTheLargestFloat", R"({"gain":1e39})",
                  "field 'gain': 1e+39 is outside the range"},
        LimitCase{"VectorBeyondTheLargestFloat", R"({"tint":[0,1e39,0]})",
                  "field 'tint': 1e+39 is outside"},
        LimitCase{"ListsOfListsNumberByNumber", R"({"pairs":[[0,1],[2,40]]})",
                  "field 'pairs': 40 is outside the range [0, 31]"},
        LimitCase{"ListsOfListsInside", R"({"pairs":[[0,31],[]]})", ""},
        LimitCase{"AFloatEdgeAsADumpWritesIt", R"({"radius":0.009999999776482582})", ""},
        LimitCase{"JustBelowAFloatEdge", R"({"radius":0.0099})", "0.0099 is outside the range [0.01, 10]"}),
    test_names::ByName{});

TEST_F(AssetsDir, TemplateOverridesAndAssetsAreHeldToTheLimitsToo) {
  Write("templates/t.json", R"({"asset":"Template","root":{"name":"T","components":[{"type":"Limited"}]}})");
  // The empty key in `overrides` addresses the root of the template instance, and the name below
  // it picks the component. The template itself sets nothing, so the single error can come only
  // from the override.
  Write("scenes/s.json",
        R"({"objects":[{"template":"templates/t.json","name":"I","overrides":{"":{"Limited":{"state":3}}}}]})");
  auto errors = CheckFile(Path("scenes/s.json"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("read-only"), std::string::npos) << errors[0];

  // 2 lies exactly on the upper edge and loads; 2.5 is beyond it.
  Write("settings/ok.json", R"({"asset":"LimitedSettings","fields":{"gain":2}})");
  Write("settings/bad.json", R"({"asset":"LimitedSettings","fields":{"gain":2.5}})");
  EXPECT_EQ(AssetDatabase::Load<LimitedSettings>("settings/ok.json")->gain, 2);
  EXPECT_THROW(AssetDatabase::Load<LimitedSettings>("settings/bad.json"), Error);
}

// `objects` is the inside of the scene's object list, so a case with several objects supplies the
// commas between them.
struct BudgetCase {
  const char* name;
  const char* objects;
  const char* error;  // empty: loads
};
void PrintTo(const BudgetCase& c, std::ostream* os) {
  *os << c.name;
}

class TypeChecksTest : public AssetsDir, public ::testing::WithParamInterface<BudgetCase> {};

// A type's check runs once its fields are read, at --check as at loading,
// with one budget for the whole file (its template instances included).
TEST_P(TypeChecksTest, CheckAndLoadingAgree) {
  const BudgetCase& c = GetParam();
  // Written for every case, but it spends its 4 widgets only where a scene instantiates it: 7 from
  // the scene and 4 from here make 11.
  Write(
      "templates/w.json",
      R"({"asset":"Template","root":{"name":"T","components":[{"type":"Budgeted","fields":{"widgets":4}}]}})");
  Write("scenes/s.json", std::string(R"({"objects":[)") + c.objects + "]}");
  auto errors = CheckFile(Path("scenes/s.json"));
  if (!*c.error) {
    EXPECT_TRUE(errors.empty()) << errors.front();
    return;
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  World w;
  EXPECT_THROW(SceneManager::LoadSceneFile(Path("scenes/s.json")), ContentError)
      << "loading refuses it too";
}

// Adjacent string literals are joined, so `name` must be a literal, while `n` is turned into text
// as written. WIDGETS("A", 10) gives
// {"name":"A","components":[{"type":"Budgeted","fields":{"widgets":10}}]}.
#define WIDGETS(name, n) \
  R"({"name":")" name R"(","components":[{"type":"Budgeted","fields":{"widgets":)" #n "}}]}"
// Spending exactly 10 passes. The case with 5000 breaks both the range and the budget, yet one
// error is expected, which shows that the check is skipped once a field has been refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeChecksTest,
    ::testing::Values(
        BudgetCase{"WithinTheBudget", WIDGETS("A", 10), ""},
        BudgetCase{
            "OverTheBudget", WIDGETS("A", 11),
            "object 'A': component 'Budgeted': would create 11 widgets, beyond the budget of 10"},
        BudgetCase{
            "TheFileTogether", WIDGETS("A", 6) "," WIDGETS("B", 5),
            "object 'B': component 'Budgeted': would create 5 widgets (11 with the rest of the "
            "file), beyond the budget of 10"},
        BudgetCase{"DefaultsAreCheckedToo",
                   WIDGETS("A", 10) R"(,{"name":"B","components":[{"type":"Budgeted"}]})",
                   "object 'B': component 'Budgeted': would create 1 widgets (11 with"},
        BudgetCase{"TemplateInstancesCount",
                   WIDGETS("A", 7) R"(,{"name":"I","template":"templates/w.json"})",
                   "would create 4 widgets (11 with the rest of the file)"},
        BudgetCase{"ACheckOfItsOwn", WIDGETS("A", 13),
                   "component 'Budgeted': 13 widgets are unlucky"},
        BudgetCase{"NotCheckedWhenAFieldIsRefused", WIDGETS("A", 5000),
                   "field 'widgets': 5000 is outside"}),
    test_names::ByName{});
#undef WIDGETS

// The messages above rely on this form: a limit of 0.01 must not show its binary rounding, large
// whole numbers must keep all their digits, and a missing maximum prints as inf.
TEST(FormatNumber, ShortestFormThatReadsBack) {
  EXPECT_EQ(FormatNumber(0.1), "0.1");
  EXPECT_EQ(FormatNumber(4294967300.0), "4294967300");
  EXPECT_EQ(FormatNumber(1e30), "1e+30");
  EXPECT_EQ(FormatNumber(1e-30), "1e-30");
  EXPECT_EQ(FormatNumber(1280000.0), "1280000");
  EXPECT_EQ(FormatNumber(0.0001), "0.0001");
  EXPECT_EQ(FormatNumber(0), "0");
  EXPECT_EQ(FormatNumber(-0.01), "-0.01");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity()), "inf");
}

// A bound left unset in the later limits keeps the earlier one: 0 survives the nullopt, while 5
// replaces 1.
TEST(FieldLimitsMerge, LaterRangeWinsAndReadOnlyStays) {
  FieldLimits l{0, 1, false};
  l.Merge({std::nullopt, 5, true});
  EXPECT_EQ(l.min, 0);
  EXPECT_EQ(l.max, 5);
  EXPECT_TRUE(l.readOnly);
}

}  // namespace
}  // namespace scene_test
