#include "platform/scene/loader.h"

#include <filesystem>

// `--check`: validates a scene, template, asset or build-list file by building
// it into a scratch world that never runs a frame.

namespace plat {

namespace {

// {"scenes": [...]} is a build list when its entries name files, and a state
// dump of several scenes when any entry holds objects of its own.
bool IsSeveralSceneDump(const Json& j) {
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) return false;
  for (const Json& e : j["scenes"])
    if (e.is_object() && e.contains("objects")) return true;
  return false;
}

}  // namespace

std::vector<std::string> CheckFile(const std::string& path) {
  std::string name = path;
  std::string root = AssetDatabase::Root();
  std::error_code ec;
  auto rel = std::filesystem::relative(std::filesystem::absolute(path, ec), std::filesystem::absolute(root, ec), ec);
  bool inAssets = !ec && !rel.empty() && rel.native().rfind("..", 0) != 0;
  std::string assetPath = inAssets ? rel.string() : std::filesystem::absolute(path, ec).string();
  try {
    Json j = ReadJsonFile(path, name);
    World* caller = World::Current();
    World scratch;
    if (caller) AssetDatabase::ShareFrom(*caller);
    if (IsSeveralSceneDump(j)) {
      // A state dump of several scenes: each checked as its own scene file.
      std::vector<std::string> errors;
      for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
        const Json& e = j["scenes"][i];
        std::string at = name + ": scene " + std::to_string(i);
        std::string sceneName = e.is_object() && e.contains("scene") && e["scene"].is_string()
                                    ? e["scene"].get<std::string>()
                                    : at;
        try {
          BuildSceneObjects(scratch, *scratch.CreateScene(sceneName, path), e, at);
        } catch (const ContentError& ce) {
          errors.insert(errors.end(), ce.Errors().begin(), ce.Errors().end());
        }
      }
      return errors;
    }
    if (j.is_object() && j.contains("scenes")) {
      std::vector<std::string> errors;
      if (!j["scenes"].is_array()) return {name + ": \"scenes\" must be an array"};
      for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
        const Json& e = j["scenes"][i];
        std::string at = name + ": scene " + std::to_string(i);
        if (!e.is_object() || !e.contains("path") || !e["path"].is_string()) {
          errors.push_back(at + ": needs a \"path\"");
          continue;
        }
        std::string p = e["path"].get<std::string>();
        if (!std::filesystem::exists(AssetDatabase::Resolve(p), ec)) errors.push_back(at + ": '" + p + "': file not found");
      }
      return errors;
    }
    if (j.is_object() && j.contains("objects")) {
      Scene* s = scratch.CreateScene(j.value("scene", std::filesystem::path(path).stem().string()), path);
      BuildSceneObjects(scratch, *s, j, name);
    } else if (j.is_object() && j.value("asset", "") == "Template") {
      auto t = AssetDatabase::Load<Template>(assetPath);
      Instantiate(*t);
    } else {
      AssetDatabase::Load(assetPath);
    }
  } catch (const ContentError& e) {
    return e.Errors();
  } catch (const std::exception& e) {
    return {e.what()};
  }
  return {};
}

}  // namespace plat
