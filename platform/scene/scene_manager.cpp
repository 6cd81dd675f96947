/*
 * Turns a build index, a name or a file path into a loaded scene. An index or name is looked up in
 * the current world's build list, then loaded at once, put off to the end of the frame, or worked
 * through over several frames by SceneLoadSystem. All these routes end in LoadParsed, which builds
 * the new scene beside the old ones and unloads those only when the build has worked. The build
 * list and the queues belong to the world, so a current world is needed.
 */
#include "platform/scene/scene_manager.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/content_file.h"
#include "platform/core/log.h"
#include "platform/scene/loader.h"

namespace plat {
namespace {

struct BuildEntry {
  std::string path;
  std::string name;
};

// The build list of one world, read on first use.
struct BuildList {
  bool loaded = false;
  std::vector<BuildEntry> scenes;
};
BuildList& List() {
  return World::Get().Local<BuildList>();
}
// LoadBuildList sets `loaded` only on success, so a list that failed to read throws here and is
// tried again at the next call.
void EnsureList() {
  if (!List().loaded) SceneManager::LoadBuildList();
}

// A path that exists on disk as given wins over the asset lookup. With the error_code overload a
// failed check counts as "not there" and does not throw.
std::string FilePathOf(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return path;
  return AssetDatabase::Resolve(path);
}

// Declared early because SceneLoadSystem calls it; the body is in the second unnamed namespace
// below.
Scene* LoadParsed(const Json& j, const std::string& path, LoadSceneMode mode, int buildIndex, std::string name);

// A load in progress: read, then parse, then build, one stage a frame.
struct AsyncLoad {
  std::shared_ptr<AsyncOperation> op;
  std::string path, name;
  int buildIndex;
  LoadSceneMode mode;
  // The next stage to run: 0 reads, 1 parses, 2 builds.
  int stage = 0;
  std::string text;
  Json json;
};

// Runs deferred and background loads at the end of frames.
class SceneLoadSystem : public System {
 public:
  int Order() const override { return 1000; }
  struct Deferred {
    std::string path, name;
    int buildIndex;
    LoadSceneMode mode;
  };
  std::vector<Deferred> deferred;
  std::vector<AsyncLoad> async;

  void EndFrame() override {
    std::vector<Deferred> d;
    // Empty the member first: a load requested while these run is pushed to `deferred`, which
    // would break a loop over it. Such a request waits for the next EndFrame.
    d.swap(deferred);
    // Each load has its own try, so one bad scene is logged and the rest still load, in the order
    // they were asked for.
    for (auto& x : d) {
      try {
        SceneManager::LoadSceneFile(x.path, x.mode, x.buildIndex, x.name);
      } catch (const std::exception& e) {
        Log::Errorf("loading scene '{}': {}", x.name, e.what());
      }
    }
    std::vector<AsyncLoad> running;
    running.swap(async);
    for (auto& a : running) {
      // An unfinished load goes back in the queue, so a good one takes three EndFrame calls:
      // progress 0.3, then 0.6, then done.
      if (Advance(a)) continue;
      async.push_back(std::move(a));
    }
  }

 private:
  // True when the load has ended (done or failed).
  static bool Advance(AsyncLoad& a) {
    try {
      switch (a.stage++) {
        case 0: {
          std::optional<std::string> text = ReadContentFile(FilePathOf(a.path), a.path);
          if (!text) throw Error(a.path + ": file not found");
          a.text = std::move(*text);
          a.op->SetProgress(0.3f);
          return false;
        }
        case 1:
          a.json = ParseContentJson(a.text, a.path);
          a.op->SetProgress(0.6f);
          return false;
        default:
          LoadParsed(a.json, a.path, a.mode, a.buildIndex, a.name);
          a.op->MarkDone();
          return true;
      }
    } catch (const std::exception& e) {
      Log::Errorf("loading scene '{}' in the background: {}", a.name, e.what());
      // A failed load is marked done too, so code waiting on the operation can go on; the error
      // itself goes to the log.
      a.op->MarkDone();
      return true;
    }
  }
};

struct Resolved {
  std::string path, name;
  int buildIndex;
};

// Returns copies of the strings, so a queued request still holds if the build list is read again
// before it runs.
Resolved ByIndex(int i) {
  EnsureList();
  if (i < 0 || i >= SceneManager::SceneCountInBuildSettings())
    throw Error("no scene with build index " + std::to_string(i) + " in the build list");
  return {List().scenes[i].path, List().scenes[i].name, i};
}

Resolved ByName(std::string_view n) {
  int i = SceneManager::BuildIndexByName(n);
  if (i < 0) throw Error("no scene named '" + std::string(n) + "' in the build list");
  return ByIndex(i);
}

// A bad index or name has already thrown in the caller by now, even for a deferred load. Errors in
// the scene file reach the caller only on the immediate path; a deferred load logs them.
void Queue(const Resolved& r, LoadSceneMode mode) {
  World& w = World::Get();
  if (w.InCallback()) {
    w.RequireSystem<SceneLoadSystem>().deferred.push_back({r.path, r.name, r.buildIndex, mode});
  } else {
    SceneManager::LoadSceneFile(r.path, mode, r.buildIndex, r.name);
  }
}

// Queues even outside callbacks. The caller and the queued load share `op`, which is how progress
// gets back to the caller.
std::shared_ptr<AsyncOperation> QueueAsync(const Resolved& r, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  AsyncLoad a;
  a.op = op;
  a.path = r.path;
  a.name = r.name;
  a.buildIndex = r.buildIndex;
  a.mode = mode;
  World::Get().RequireSystem<SceneLoadSystem>().async.push_back(std::move(a));
  return op;
}

}  // namespace

void SceneManager::LoadBuildList(const std::string& assetPath) {
  // Filled aside and moved in as the last step, so a bad file leaves the earlier list in place.
  BuildList l;
  l.loaded = true;
  std::string file = AssetDatabase::Resolve(assetPath);
  Json j = ReadJsonFile(file, assetPath);
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    throw ContentError({assetPath + ": a build list is an object with a \"scenes\" array"});
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const Json& e = j["scenes"][i];
    if (!e.is_object() || !e.contains("path") || !e["path"].is_string())
      throw ContentError({assetPath + ": scene " + std::to_string(i) + ": needs a \"path\""});
    BuildEntry b;
    b.path = e["path"].get<std::string>();
    // Without a string "name" the file name is used: "levels/one.json" becomes "one".
    b.name = e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>()
                                                          : std::filesystem::path(b.path).stem().string();
    l.scenes.push_back(std::move(b));
  }
  List() = std::move(l);
}

int SceneManager::SceneCountInBuildSettings() {
  EnsureList();
  return static_cast<int>(List().scenes.size());
}

std::string SceneManager::GetScenePathByBuildIndex(int i) {
  EnsureList();
  if (i < 0 || i >= SceneCountInBuildSettings()) return {};
  return List().scenes[i].path;
}

std::string SceneManager::GetSceneNameByBuildIndex(int i) {
  EnsureList();
  if (i < 0 || i >= SceneCountInBuildSettings()) return {};
  return List().scenes[i].name;
}

// With duplicate names the lowest index wins; the match is case-sensitive.
int SceneManager::BuildIndexByName(std::string_view n) {
  EnsureList();
  for (std::size_t i = 0; i < List().scenes.size(); ++i)
    if (List().scenes[i].name == n) return static_cast<int>(i);
  return -1;
}

Scene* SceneManager::GetActiveScene() { return World::Get().ActiveScene(); }

void SceneManager::LoadScene(int i, LoadSceneMode mode) { Queue(ByIndex(i), mode); }
void SceneManager::LoadScene(std::string_view n, LoadSceneMode mode) { Queue(ByName(n), mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int i, LoadSceneMode mode) {
  return QueueAsync(ByIndex(i), mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view n, LoadSceneMode mode) {
  return QueueAsync(ByName(n), mode);
}

Scene* SceneManager::LoadSceneFile(const std::string& path, LoadSceneMode mode, int buildIndex, std::string name) {
  return LoadParsed(ReadJsonFile(FilePathOf(path), path), path, mode, buildIndex, std::move(name));
}

namespace {
Scene* LoadParsed(const Json& j, const std::string& path, LoadSceneMode mode, int buildIndex, std::string name) {
  World& w = World::Get();
  // The caller's name comes first, then the file's own "scene" string, then the file name without
  // its extension.
  if (name.empty()) name = j.is_object() && j.contains("scene") && j["scene"].is_string() ? j["scene"].get<std::string>()
                                                                                          : std::filesystem::path(path).stem().string();
  // Collected before CreateScene, so the new scene cannot land in its own unload list. The
  // survivor scene is left out and stays loaded.
  std::vector<Scene*> old;
  if (mode == LoadSceneMode::kSingle)
    for (Scene* s : w.LoadedScenes())
      if (s != w.SurvivorScene()) old.push_back(s);
  Scene* scene = w.CreateScene(name, path, buildIndex);
  try {
    // The lambda runs after the build has succeeded, so a content error leaves the old scenes
    // loaded. An additive load returns early and keeps the active scene and levelLoadTime as they
    // were.
    BuildSceneObjects(w, *scene, j, path, [&] {
      if (mode == LoadSceneMode::kAdditive) return;
      for (Scene* s : old) w.UnloadScene(s);
      w.SetActiveScene(scene);
      w.GetClock().levelLoadTime = w.GetClock().time;
    });
  } catch (...) {
    // Removes the partly built scene before the error goes on to the caller.
    w.UnloadScene(scene);
    throw;
  }
  return scene;
}
}  // namespace

}  // namespace plat
