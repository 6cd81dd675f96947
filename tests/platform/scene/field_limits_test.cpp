// Field limits as loading and --check hold files to them: numbers (each of
// a vector) within the declared range, edges included; read-only fields
// never set by a file, in a scene, a template override or an asset.

#include <gtest/gtest.h>

#include "param_names.h"
#include "platform/core/asset.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {
using namespace plat;

class Limited : public Component {
  PLAT_COMPONENT(Limited, Component)
 public:
  float share = 0.5f;
  Vec3 tint{0};
  int steps = 1;
  float state = 0;
  static void Declare(TypeBuilderFor<Limited> auto& t) {
    t.Field("share", &Limited::share)
        .Range(0, 1)
        .Field("tint", &Limited::tint)
        .Range(0, 1)
        .Field("steps", &Limited::steps)
        .Limits(FieldLimits{1, std::nullopt, false})
        .Field("state", &Limited::state)
        .ReadOnly();
  }
};
PLAT_REGISTER(Limited);

class LimitedSettings : public Asset {
  PLAT_COMPONENT(LimitedSettings, Asset)
 public:
  float gain = 1;
  static void Declare(TypeBuilderFor<LimitedSettings> auto& t) { t.Field("gain", &LimitedSettings::gain).Range(0, 2); }
};
PLAT_REGISTER(LimitedSettings);

struct LimitCase {
  const char* name;
  const char* fields;
  const char* error;  // empty: loads
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class FieldLimitsTest : public AssetsDir, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(FieldLimitsTest, CheckAndLoadingAgree) {
  const LimitCase& c = GetParam();
  Write("scenes/s.json", std::string(R"({"objects":[{"name":"A","components":[{"type":"Limited","fields":)") +
                             c.fields + "}]}]}");
  auto errors = CheckFile(Path("scenes/s.json"));
  if (!*c.error) {
    EXPECT_TRUE(errors.empty()) << errors.front();
    return;
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  World w;
  EXPECT_THROW(SceneManager::LoadSceneFile(Path("scenes/s.json")), ContentError) << "loading refuses it too";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldLimitsTest,
    ::testing::Values(LimitCase{"InsideTheRange", R"({"share":0.25,"tint":[0,0.5,1],"steps":3})", ""},
                      LimitCase{"EdgesIncluded", R"({"share":1,"tint":[0,0,0],"steps":1})", ""},
                      LimitCase{"BelowTheRange", R"({"share":-0.01})", "field 'share': -0.01 is outside the range [0, 1]"},
                      LimitCase{"AboveTheRange", R"({"share":1.5})", "field 'share': 1.5 is outside the range [0, 1]"},
                      LimitCase{"OneComponentOfAVector", R"({"tint":[0,2,0]})", "field 'tint': 2 is outside"},
                      LimitCase{"OnlyAMinimum", R"({"steps":0})", "0 is outside the range [1, inf]"},
                      LimitCase{"WrongFormStillReportedAsSuch", R"({"share":"half"})", "expected a number"},
                      LimitCase{"ReadOnlySet", R"({"state":0})", "field 'state': read-only"}),
    test_names::ByName{});

TEST_F(AssetsDir, TemplateOverridesAndAssetsAreHeldToTheLimitsToo) {
  Write("templates/t.json", R"({"asset":"Template","root":{"name":"T","components":[{"type":"Limited"}]}})");
  Write("scenes/s.json",
        R"({"objects":[{"template":"templates/t.json","name":"I","overrides":{"":{"Limited":{"state":3}}}}]})");
  auto errors = CheckFile(Path("scenes/s.json"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("read-only"), std::string::npos) << errors[0];

  Write("settings/ok.json", R"({"asset":"LimitedSettings","fields":{"gain":2}})");
  Write("settings/bad.json", R"({"asset":"LimitedSettings","fields":{"gain":2.5}})");
  EXPECT_EQ(AssetDatabase::Load<LimitedSettings>("settings/ok.json")->gain, 2);
  EXPECT_THROW(AssetDatabase::Load<LimitedSettings>("settings/bad.json"), Error);
}

TEST(FieldLimitsMerge, LaterRangeWinsAndReadOnlyStays) {
  FieldLimits l{0, 1, false};
  l.Merge({std::nullopt, 5, true});
  EXPECT_EQ(l.min, 0);
  EXPECT_EQ(l.max, 5);
  EXPECT_TRUE(l.readOnly);
}

}  // namespace
}  // namespace scene_test
