/*
 * Writes scenes and templates as JSON into a throwaway folder, loads them, and compares the
 * resulting objects or the error text with what the JSON asked for. Templates are either
 * instantiated directly or pulled in by a scene that nests and overrides them. Refused content has
 * to leave the world as it was, whether it comes from a scene file or from an instance made at run
 * time. The tests on a build list load scenes by index, by name and in the background, ticking the
 * world where a load completes only with the frames. A dump of a loaded world is itself loaded as
 * a scene and must reproduce the same text.
 */
#include <gtest/gtest.h>

#include "param_names.h"
#include "platform/core/type_builder.h"
#include "platform/scene/dump.h"
#include "platform/scene/scene_fixture.h"
#include "platform/scene/scene_manager.h"

namespace scene_test {
// Lets the JSON below name "Part" as a component type; a name that is not registered is refused as
// an unknown component type.
PLAT_REGISTER(Part);

namespace {
using namespace plat;

// The label differs from Part's default "x", so a test can tell that the field really came from
// the template.
const char* kCurl = R"({"asset":"Template","root":{"name":"Curl","components":[{"type":"Part","fields":{"label":"curl"}}]}})";

// References inside a template are paths that start at its root's name, such as Racer/Mount, and a
// component reference can add the type. "Held" is an instance of another template nested in this
// one, while `spawn` merely refers to that template as an asset.
const char* kRacer = R"({"asset":"Template","root":{
  "name":"Racer","tag":"Player","layer":3,
  "components":[{"type":"Part","fields":{"target":{"object":"Racer/Mount"},"buddy":{"component":"Racer/Mount/Plow","type":"Part"},
                 "spawn":{"template":"templates/curl.json"}}}],
  "children":[{"name":"Mount","transform":{"position":[0,1,2]},
               "children":[{"name":"Plow","components":[{"type":"Part","fields":{"speed":2}}]},
                           {"template":"templates/curl.json","name":"Held"}]}]}})";

class SceneFiles : public AssetsDir {};

TEST_F(SceneFiles, TemplateInstancesGetTheirOwnInternalReferences) {
  Write("templates/curl.json", kCurl);
  Write("templates/racer.json", kRacer);
  auto t = AssetDatabase::Load<Template>("templates/racer.json");
  // Two instances of one template, so that a reference resolved once and then shared would show up
  // as pointing into the wrong copy.
  Object* a = Instantiate(t, Vec3(5, 0, 0), Identity());
  Object* b = Instantiate(t, Vec3(-5, 0, 0), Identity());
  Part* pa = a->GetComponent<Part>();
  Part* pb = b->GetComponent<Part>();
  EXPECT_EQ(pa->target.Get(), &a->Tf().Find("Mount")->Obj());
  EXPECT_EQ(pb->target.Get(), &b->Tf().Find("Mount")->Obj());
  // Part copies `target` into seenAtCreation in Awake, so this would be null if the callback ran
  // before the references were filled in.
  EXPECT_EQ(pa->seenAtCreation, pa->target.Get()) << "fields are set before creation callbacks";
  EXPECT_EQ(pb->buddy.Get(), b->Tf().Find("Mount/Plow")->Obj().GetComponent<Part>());
  EXPECT_FLOAT_EQ(pb->buddy->speed, 2);
  EXPECT_EQ(pa->spawn, AssetDatabase::Load<Template>("templates/curl.json")) << "assets are shared";
  ASSERT_NE(a->Tf().Find("Mount/Held"), nullptr);
  EXPECT_EQ(a->Tf().Find("Mount/Held")->Obj().GetComponent<Part>()->label, "curl");
  EXPECT_EQ(a->Tag(), "Player");
  EXPECT_EQ(a->Layer(), 3);
  // Mount has a local x of 0, so its world x is that of the instance's root, -5.
  EXPECT_FLOAT_EQ(b->Tf().Find("Mount")->Position().x, -5);
}

TEST_F(SceneFiles, InstanceUnderAParentKeepsTheTemplatesLocalPlacement) {
  Write("templates/curl.json", kCurl);
  Write("templates/racer.json", kRacer);
  Object* holder = w.CreateObject("Holder");
  holder->Tf().SetPosition({10, 0, 0});
  auto t = AssetDatabase::Load<Template>("templates/racer.json");
  // Given only a parent, the instance keeps the template's own placement relative to that parent,
  // so Mount ends up at x = 10 + 0 and z = 0 + 2 in the world.
  Object* r = Instantiate(t, &holder->Tf());
  Object* mount = &r->Tf().Find("Mount")->Obj();
  Object* held = Instantiate(AssetDatabase::Load<Template>("templates/curl.json"), &mount->Tf());
  // The curl template states no transform, so its local position is zero however far away the new
  // parent is.
  EXPECT_EQ(held->Tf().LocalPosition(), Vec3(0));
  EXPECT_FLOAT_EQ(mount->Tf().Position().x, 10);
  EXPECT_FLOAT_EQ(mount->Tf().Position().z, 2);
}

TEST_F(SceneFiles, NestedTemplatesWithOverridesInAScene) {
  Write("templates/curl.json", kCurl);
  Write("templates/racer.json", kRacer);
  // Finish comes first yet points into Opponent, and Opponent's override points back at Finish, so
  // references can be resolved only after all objects of the file exist. Override keys are paths
  // below the instance's root, with the empty key for the root itself.
  Write("scenes/race.json", R"({"scene":"Race","objects":[
    {"name":"Finish","components":[{"type":"Part","fields":{"target":{"object":"Opponent/Mount/Plow"}}}]},
    {"template":"templates/racer.json","name":"Opponent","tag":"Opponent","transform":{"position":[1,0,0]},
     "overrides":{"":{"Part":{"speed":7}},"Mount/Plow":{"Part":{"speed":3,"target":{"object":"Finish"}}},
                  "Mount/Held":{"Part":{"label":"overridden"}}}}]})");
  Scene* s = SceneManager::LoadSceneFile("scenes/race.json");
  EXPECT_EQ(s->Name(), "Race");
  // The scene's tag replaces "Player" from the template; otherwise nothing would be found here.
  Object* opp = w.FindWithTag("Opponent");
  ASSERT_NE(opp, nullptr);
  EXPECT_EQ(opp->Name(), "Opponent");
  EXPECT_FLOAT_EQ(opp->GetComponent<Part>()->speed, 7);
  // The template wrote this reference as Racer/Mount, and it must still resolve although the
  // instance is now called Opponent.
  EXPECT_EQ(opp->GetComponent<Part>()->target.Get(), &opp->Tf().Find("Mount")->Obj()) << "template's own reference kept";
  Part* plow = opp->Tf().Find("Mount/Plow")->Obj().GetComponent<Part>();
  EXPECT_FLOAT_EQ(plow->speed, 3);
  // An override's reference is looked up among the scene's objects, not within the template.
  EXPECT_EQ(plow->target.Get(), w.Find("Finish"));
  EXPECT_EQ(w.Find("Finish")->GetComponent<Part>()->target.Get(), &plow->Obj());
  EXPECT_EQ(opp->Tf().Find("Mount/Held")->Obj().GetComponent<Part>()->label, "overridden");
  EXPECT_FLOAT_EQ(opp->Tf().Position().x, 1);
}

TEST_F(SceneFiles, OverridesSwitchComponentsOffAndOn) {
  Write("templates/curl.json", kCurl);
  Write("templates/racer.json", kRacer);
  // "enabled" is not among the fields Part declares; it switches the component itself. The second,
  // plain instance shows that an override changes its own instance and not the shared template.
  Write("scenes/race.json", R"({"scene":"Race","objects":[
    {"template":"templates/racer.json","name":"Off","overrides":{"":{"Part":{"enabled":false,"speed":4}}}},
    {"template":"templates/racer.json","name":"On"}]})");
  SceneManager::LoadSceneFile("scenes/race.json");
  Part* off = w.Find("Off")->GetComponent<Part>();
  EXPECT_FALSE(off->Enabled());
  EXPECT_FLOAT_EQ(off->speed, 4) << "fields beside the switch still apply";
  EXPECT_TRUE(w.Find("On")->GetComponent<Part>()->Enabled());
}

// Components instantiate templates while the game runs: those instances
// are held to the limits the loader holds files to, and a refused one
// leaves nothing behind.
TEST_F(SceneFiles, AnInstanceMadeAtRunTimeIsHeldToTheLoadersLimits) {
  Write("templates/curl.json", kCurl);
  // The cycle runs through an asset field rather than a nested child: the template's own component
  // names the template as its `spawn`.
  Write(
      "templates/self.json",
      R"({"asset":"Template","root":{"name":"S","components":[{"type":"Part","fields":{"spawn":"templates/self.json"}}]}})");
  std::size_t before = w.ObjectCount();
  // Returns the error text, or "instantiated" if nothing was thrown, so that a missing refusal
  // shows up as a plain string mismatch. Exceptions of other types pass through and fail the test.
  auto message = [](auto&& instantiate) -> std::string {
    try {
      instantiate();
    } catch (const ContentError& e) {
      return e.what();
    }
    return "instantiated";
  };
  EXPECT_EQ(
      message([] { Instantiate(AssetDatabase::Load<Template>("templates/self.json"), nullptr); }),
      "templates/self.json: template 'templates/self.json' instantiates itself: "
      "templates/self.json -> "
      "templates/self.json");
  EXPECT_EQ(w.ObjectCount(), before);

  // Builds a single chain, L1 down to L128, as deep as the limit allows. One more object under the
  // last would be level 129, while one under its parent is level 128 and fits.
  Object* deepest = w.CreateObject("L1");
  for (int i = 2; i <= kMaxHierarchyDepth; ++i)
    deepest = w.CreateObject("L" + std::to_string(i), &deepest->Tf());
  // Counted again because the chain itself has added objects since the first count.
  before = w.ObjectCount();
  EXPECT_EQ(
      message([&] {
        Instantiate(AssetDatabase::Load<Template>("templates/curl.json"), &deepest->Tf());
      }),
      "templates/curl.json: an instance under 'L128' would nest objects deeper than 128 levels");
  EXPECT_EQ(w.ObjectCount(), before);
  // One level up there is room.
  EXPECT_NE(
      Instantiate(AssetDatabase::Load<Template>("templates/curl.json"), deepest->Tf().Parent()),
      nullptr);
  // The refusals reach the caller as exceptions and are not also counted as errors of the world.
  EXPECT_EQ(w.ErrorCount(), 0);
}

// `scene` is the complete text of the file, so a case can also be JSON that does not parse.
struct BadCase {
  const char* name;
  const char* scene;
  const char* expected;  // a part of the one message
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class BadContent : public SceneFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContent, NamesTheFileTheObjectAndTheField) {
  Write("templates/curl.json", kCurl);
  // These two templates contain each other. They are written for every case but matter only to the
  // one whose scene names a.json.
  Write("templates/a.json", R"({"asset":"Template","root":{"name":"A","children":[{"template":"templates/b.json"}]}})");
  Write("templates/b.json", R"({"asset":"Template","root":{"name":"B","children":[{"template":"templates/a.json"}]}})");
  Write("scenes/bad.json", GetParam().scene);
  // Stands for the old scene: a successful load would replace it, so a failed one must not have
  // cleared anything yet.
  Object* keep = w.CreateObject("Keep");
  std::size_t before = w.ObjectCount();
  try {
    SceneManager::LoadSceneFile("scenes/bad.json");
    // FAIL returns from the test, so the checks after the catch run only when a ContentError was
    // thrown.
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    ASSERT_FALSE(e.Errors().empty());
    EXPECT_NE(e.Errors()[0].find(GetParam().expected), std::string::npos) << e.Errors()[0];
    // rfind with position 0 is a starts-with test. An error may be reported against the scene or
    // against a template that it uses.
    EXPECT_EQ(e.Errors()[0].rfind("scenes/bad.json", 0) == 0 || e.Errors()[0].rfind("templates/", 0) == 0, true)
        << e.Errors()[0];
  }
  // One frame passes before counting, so that leftovers which only appear or act in the next frame
  // are noticed too.
  w.Tick(1.0 / 60);
  EXPECT_EQ(w.ObjectCount(), before) << "nothing half-loaded is left";
  EXPECT_TRUE(Ref<Object>(keep)) << "a failed replacing load leaves the old scene";
  EXPECT_EQ(w.FindObjectsOfType<Part>(true).size(), 0u);
}

// Positions in malformed JSON count from 1: the stray brace is the sixteenth character of the
// second line, hence 2:16. Nested objects are named by path, as in A/B. Layer 4294967300 would
// become 4 if cut to 32 bits and pass as valid, so it has to be compared with 0 to 31 before
// conversion.
INSTANTIATE_TEST_SUITE_P(
    Files, BadContent,
    ::testing::Values(
        BadCase{"MalformedJson", "{\"scene\": \"X\",\n  \"objects\": [ }",
                "scenes/bad.json:2:16: malformed JSON"},
        BadCase{"UnknownComponent", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                "object 'A': component 'Nope': unknown component type"},
        BadCase{
            "UnknownField",
            R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Part","fields":{"sped":1}}]}]}]})",
            "object 'A/B': component 'Part': field 'sped': unknown field of Part"},
        BadCase{
            "WrongType",
            R"({"objects":[{"name":"A","components":[{"type":"Part","fields":{"speed":"fast"}}]}]})",
            "field 'speed': expected a number, got string"},
        BadCase{
            "WrongVector",
            R"({"objects":[{"name":"A","components":[{"type":"Part","fields":{"offset":[1,2]}}]}]})",
            "field 'offset': expected an array of 3 numbers"},
        BadCase{
            "DanglingObject",
            R"({"objects":[{"name":"A","components":[{"type":"Part","fields":{"target":{"object":"Ghost"}}}]}]})",
            "field 'target': dangling reference to object 'Ghost'"},
        BadCase{
            "DanglingComponent",
            R"({"objects":[{"name":"A"},{"name":"B","components":[{"type":"Part","fields":{"buddy":{"component":"A"}}}]}]})",
            "field 'buddy': dangling reference: object 'A' has no Part"},
        BadCase{"MissingTemplate", R"({"objects":[{"template":"templates/none.json","name":"T"}]})",
                "object 'T': template: templates/none.json: file not found"},
        BadCase{
            "MissingAsset",
            R"({"objects":[{"name":"A","components":[{"type":"Part","fields":{"spawn":"templates/gone.json"}}]}]})",
            "field 'spawn': dangling reference: templates/gone.json: file not found"},
        BadCase{"TemplateCycle", R"({"objects":[{"template":"templates/a.json"}]})",
                "template 'templates/a.json' instantiates itself: templates/a.json -> "
                "templates/b.json -> templates/a.json"},
        BadCase{
            "OverrideEnabledNotBool",
            R"({"objects":[{"template":"templates/curl.json","name":"C","overrides":{"":{"Part":{"enabled":1}}}}]})",
            "component 'Part': \"enabled\" must be true or false"},
        BadCase{"BadLayer", R"({"objects":[{"name":"A","layer":40}]})",
                "object 'A': \"layer\": 40 is outside the range [0, 31]"},
        BadCase{"LayerNotWrapped", R"({"objects":[{"name":"A","layer":4294967300}]})",
                "object 'A': \"layer\": 4294967300 is outside the range [0, 31]"},
        BadCase{"NegativeLayer", R"({"objects":[{"name":"A","layer":-1}]})",
                "object 'A': \"layer\": -1 is outside the range [0, 31]"},
        BadCase{"UnknownKey", R"({"objects":[{"name":"A","colour":1}]})",
                "object 'A': unknown key 'colour'"}),
    test_names::ByName());

TEST_F(SceneFiles, CheckReportsEveryErrorOfAFile) {
  // Two independent mistakes in one object. Errors come in file order, so the fractional count is
  // the second entry, and the unknown type before it does not stop the check.
  Write("scenes/two.json", R"({"objects":[{"name":"A","components":[{"type":"Nope"},{"type":"Part","fields":{"count":1.5}}]}]})");
  Write("scenes/good.json", R"({"objects":[{"name":"A","components":[{"type":"Part","fields":{"count":2}}]}]})");
  auto errors = CheckFile(Path("scenes/two.json"));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("field 'count': expected an integer"), std::string::npos);
  EXPECT_TRUE(CheckFile(Path("scenes/good.json")).empty());
}

// Adds two scenes and the build list that names them, so that scenes can be loaded by index or
// name.
class SceneLoading : public SceneFiles {
 protected:
  void SetUp() override {
    // The base must run first, since it creates the folder and sets the asset root that the writes
    // and LoadBuildList depend on.
    SceneFiles::SetUp();
    Write("scenes/one.json", R"({"scene":"One","objects":[{"name":"OneRoot","components":[{"type":"Part"}]}]})");
    Write("scenes/two.json", R"({"scene":"Two","objects":[{"name":"TwoRoot","components":[{"type":"Part"}]}]})");
    // The second entry gives no name, so it is known as "two" after its file, not "Two" as the
    // scene calls itself.
    Write("build.json", R"({"scenes":[{"path":"scenes/one.json","name":"One"},{"path":"scenes/two.json"}]})");
    SceneManager::LoadBuildList();
  }
};

TEST_F(SceneLoading, BuildListByIndexPathAndName) {
  EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2);
  EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(1), "scenes/two.json");
  EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "two") << "name defaults to the file name";
  EXPECT_EQ(SceneManager::BuildIndexByName("One"), 0);
  EXPECT_EQ(SceneManager::BuildIndexByName("Three"), -1);
  EXPECT_THROW(SceneManager::LoadScene(5), Error);
}

TEST_F(SceneLoading, SingleLoadReplacesAllButSurvivorsAndAdditiveAdds) {
  SceneManager::LoadScene("One");
  Object* keep = w.CreateObject("Keep");
  w.MarkSurvivesSceneLoad(keep);
  // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
  // raw pointer would dangle.
  Ref<Object> oneRoot(w.Find("OneRoot"));
  ASSERT_TRUE(oneRoot);
  EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex(), 0);
  SceneManager::LoadScene(1);
  EXPECT_FALSE(oneRoot);
  EXPECT_TRUE(Ref<Object>(keep));
  // The build list's name wins over the "Two" written inside the scene file.
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "two");
  SceneManager::LoadScene(0, LoadSceneMode::kAdditive);
  EXPECT_NE(w.Find("TwoRoot"), nullptr);
  EXPECT_NE(w.Find("OneRoot"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "two") << "an additive load does not change the active scene";
  EXPECT_EQ(w.LoadedScenes().size(), 3u);
}

// Asks for a scene load from inside its frame update.
class Loader : public Component {
  // Not registered by name, since the test adds it from code and no scene file mentions it.
  PLAT_COMPONENT(Loader, Component)
 public:
  bool ran = false;
  void Update() override {
    // Limits the component to one request, however many frames it lives through.
    if (ran) return;
    ran = true;
    // The load would destroy the object this method is running on, so it must wait until the
    // callbacks of the frame are over.
    SceneManager::LoadScene(1);
    GetComponent<Loader>();  // still safe to touch itself
  }
};

TEST_F(SceneLoading, LoadFromInsideACallbackHappensAtTheEndOfTheFrame) {
  SceneManager::LoadScene(0);
  w.Find("OneRoot")->AddComponent<Loader>();
  w.Tick(1.0 / 60);
  w.Tick(1.0 / 60);
  EXPECT_EQ(w.Find("OneRoot"), nullptr);
  EXPECT_NE(w.Find("TwoRoot"), nullptr);
}

TEST_F(SceneLoading, BackgroundLoadFinishesOverSeveralFrames) {
  SceneManager::LoadScene(0);
  auto op = SceneManager::LoadSceneAsync("two");
  int frames = 0;
  // The cap of 10 frames makes a load that never finishes fail the test instead of hanging it.
  while (!op->IsDone() && frames < 10) {
    // Checked before each tick, because the tick may be the one that completes the load and
    // removes the old scene.
    EXPECT_NE(w.Find("OneRoot"), nullptr) << "the old scene stays until the load completes";
    w.Tick(1.0 / 60);
    ++frames;
  }
  EXPECT_TRUE(op->IsDone());
  // At least two frames are required, which rules out a load that does all its work within one
  // tick.
  EXPECT_GE(frames, 2);
  EXPECT_EQ(w.Find("OneRoot"), nullptr);
  EXPECT_NE(w.Find("TwoRoot"), nullptr);
}

TEST_F(SceneFiles, DumpRoundTripsAndIsDeterministic) {
  Write("templates/curl.json", kCurl);
  Write("templates/racer.json", kRacer);
  // Two objects share the name Dup, so the reference needs an index counted from 0: Dup[1] is the
  // second. That one alone is inactive, which lets the test recognise it later. The fractional
  // weights and the rotation check that numbers survive being written as text.
  Write("scenes/race.json", R"({"scene":"Race","objects":[
    {"name":"Dup"},{"name":"Dup","transform":{"rotation":[10,20,30],"scale":[1,2,3]},"active":false},
    {"template":"templates/racer.json","name":"R","overrides":{"Mount/Plow":{"Part":{"target":{"object":"Dup[1]"},"weights":[0.1,0.2]}}}}]})");
  // Each load in a world of its own, reading the same folder.
  auto load = [&](World& world, const char* file) {
    // The static calls below act on the current world, so the scope has to be opened before the
    // root is set and must last until the load is done.
    World::Scope scope(world);
    AssetDatabase::SetRoot(root_.string());
    SceneManager::LoadSceneFile(file);
    return DumpState(world);
  };
  std::string first, second, again;
  {
    World one;
    first = load(one, "scenes/race.json");
  }
  {
    World two;
    again = load(two, "scenes/race.json");
  }
  EXPECT_EQ(first, again);
  // A dump is a scene file in its own right, so the third world can load it like any other.
  Write("dump.json", first);
  {
    World three;
    second = load(three, "dump.json");
    Part* plow = three.Find("R")->Tf().Find("Mount/Plow")->Obj().GetComponent<Part>();
    EXPECT_FALSE(plow->target->ActiveSelf()) << "the reference still names the second Dup";
  }
  // Compares a dump with the dump of what it loads, so a value that is lost or drifts in the round
  // trip shows up.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace scene_test
