// Settings assets: any text is read as a settings file is read. One that
// reads is put in the place of every settings file of its type, and a scene
// that uses that type is built and run for a while (the curl demo winds and
// unwinds a curl with curl settings, the test course builds its navigation
// mesh with navigation settings). A bad file may be refused with an error;
// it may not crash, hang or leak.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/core/asset.h"
#include "platform/core/world.h"
#include "platform/scene/loader.h"

namespace {

struct Use {
  const char* scene;  // below the asset folder
  int frames;
};

// The scene each kind of settings is tried in; kinds not named here are
// only read.
const std::map<std::string, Use, std::less<>> kUses = {
    {"CurlMeshGeneratorSettings", {"scenes/curl_demo.json", 240}},
    {"PlayerMovementSettings", {"scenes/racer_fixture.json", 30}},
    {"LevelSettings", {"scenes/level0.json", 3}},
    {"NavMeshSettings", {"scenes/test_course.json", 3}},
    {"PavCharacterMovementSettings", {"scenes/character_modules_demo.json", 60}},
    {"PavCharacterAnimationParameterSettings", {"scenes/character_modules_demo.json", 60}},
};

// Settings files of the asset folder by asset type, read once at start.
std::map<std::string, std::vector<std::string>, std::less<>>& PathsByType() {
  static std::map<std::string, std::vector<std::string>, std::less<>> paths;
  return paths;
}

void FindSettingsFiles() {
  plat::World world;
  const std::filesystem::path root = plat::AssetDatabase::Root();
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(root / "settings"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    plat::Json j = plat::ReadJsonFile(f.string(), f.string());
    if (j.is_object() && j.contains("asset") && j["asset"].is_string())
      PathsByType()[j["asset"].get<std::string>()].push_back(
          std::filesystem::relative(f, root).generic_string());
  }
}

void ReadAndUse(const plat::Json& file) {
  plat::World world;
  std::shared_ptr<plat::Asset> settings;
  try {
    settings = plat::AssetDatabase::ReadInline(file, "settings/fuzzed.json");
  } catch (const std::exception&) {
    return;  // refused, with its message
  }
  auto use = kUses.find(settings->Type().name);
  if (use == kUses.end()) return;
  if (auto paths = PathsByType().find(settings->Type().name); paths != PathsByType().end())
    for (const std::string& p : paths->second) plat::AssetDatabase::Add(p, settings);
  try {
    const std::string path = use->second.scene;
    plat::Json sceneFile = plat::ReadJsonFile(plat::AssetDatabase::Resolve(path), path);
    plat::Scene* scene = world.CreateScene("Fuzzed", path);
    plat::BuildSceneObjects(world, *scene, sceneFile, path);
  } catch (const std::exception&) {
    return;
  }
  for (int i = 0; i < use->second.frames; ++i) world.Tick(1.0 / 60.0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brindle_fuzz::InitProcess();
  FindSettingsFiles();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::Json file = plat::Json::parse(brindle_fuzz::Text(data, size), nullptr, /*allow_exceptions=*/false);
  if (file.is_discarded()) return 0;
  ReadAndUse(file);
  return 0;
}
