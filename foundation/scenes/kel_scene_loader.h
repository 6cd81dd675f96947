/*
 * Splits scene loading into interfaces for callers and components that carry the configured scene
 * and mode. Load() passes the stored fields to the two-argument Load, which is the one place that
 * reaches the SceneManager; the one-argument form goes the same way but with single mode. The
 * background variants keep the fields and the declared method of their bases and replace the final
 * call with LoadSceneAsync.
 */
#pragma once
// Scene components that load one configured scene, by build index or by
// name, at once or as a background load whose progress nobody watches.
// Placed and configured in scenes; a KelSceneInvokerAfterSeconds (or a
// button) calls Load.

#include <string>

#include "platform/core/component.h"
#include "platform/scene/scene_manager.h"

namespace tulvane::scenemanagement {

// Single replaces every loaded scene (0, the default); additive adds beside them (1).
using LoadMode = plat::LoadSceneMode;

// Lets a caller trigger a load without knowing whether the scene is chosen by index or by name.
class IKelSceneLoader {
 public:
  virtual ~IKelSceneLoader() = default;
  virtual LoadMode Mode() const = 0;
  virtual void SetMode(LoadMode mode) = 0;
  virtual void Load() = 0;
};

// Inherits virtually, so a component that also derives from KelSceneLoaderBase has one
// IKelSceneLoader part, and the base's Mode and SetMode serve this interface too.
class IKelSceneLoaderByIndex : public virtual IKelSceneLoader {
 public:
  virtual int SceneBuildIndex() const = 0;
  virtual void SetSceneBuildIndex(int index) = 0;
  // Declaring these overloads hides the inherited Load(), which the using declaration below brings
  // back.
  virtual void Load(int sceneBuildIndex) = 0;
  virtual void Load(int sceneBuildIndex, LoadMode mode) = 0;
  using IKelSceneLoader::Load;
};

class IKelSceneLoaderByName : public virtual IKelSceneLoader {
 public:
  virtual const std::string& SceneName() const = 0;
  virtual void SetSceneName(std::string name) = 0;
  virtual void Load(const std::string& sceneName) = 0;
  virtual void Load(const std::string& sceneName, LoadMode mode) = 0;
  using IKelSceneLoader::Load;
};

// Holds the mode for both kinds of loader and leaves Load() abstract, so that a reference to this
// type can start either kind.
class KelSceneLoaderBase : public plat::Component, public virtual IKelSceneLoader {
  PLAT_COMPONENT(KelSceneLoaderBase, plat::Component)
 public:
  LoadMode mode = LoadMode::kSingle;

  static void Declare(plat::TypeBuilderFor<KelSceneLoaderBase> auto& t) {
    // The range covers the two modes, single (0) and additive (1).
    t.Field("mode", &KelSceneLoaderBase::mode).Range(0, 1);
  }

  LoadMode Mode() const override { return mode; }
  void SetMode(LoadMode m) override { mode = m; }
  void Load() override = 0;
};

class KelSceneLoaderByIndex : public KelSceneLoaderBase, public IKelSceneLoaderByIndex {
  PLAT_COMPONENT(KelSceneLoaderByIndex, KelSceneLoaderBase)
 public:
  int sceneBuildIndex = 0;

  static void Declare(plat::TypeBuilderFor<KelSceneLoaderByIndex> auto& t) {
    // LoadConfigured is registered because Load is overloaded and its plain address would be
    // ambiguous.
    t.Field("sceneBuildIndex", &KelSceneLoaderByIndex::sceneBuildIndex)
        .Range(-1, 1000000)
        .Method("Load", &KelSceneLoaderByIndex::LoadConfigured);
  }

  int SceneBuildIndex() const override { return sceneBuildIndex; }
  void SetSceneBuildIndex(int index) override { sceneBuildIndex = index; }
  // With index 3 and additive mode this loads scene 3 beside the others, while Load(5) loads scene
  // 5 in single mode; neither changes the stored fields.
  void Load() override { Load(sceneBuildIndex, mode); }
  void Load(int index) override { Load(index, LoadMode::kSingle); }
  void Load(int index, LoadMode m) override { plat::SceneManager::LoadScene(index, m); }

 private:
  // The virtual call reaches the override of a derived class, so the method registered here also
  // starts the background load there.
  void LoadConfigured() { Load(); }
};

class KelSceneLoaderByName : public KelSceneLoaderBase, public IKelSceneLoaderByName {
  PLAT_COMPONENT(KelSceneLoaderByName, KelSceneLoaderBase)
 public:
  std::string sceneName;

  static void Declare(plat::TypeBuilderFor<KelSceneLoaderByName> auto& t) {
    t.Field("sceneName", &KelSceneLoaderByName::sceneName)
        .Method("Load", &KelSceneLoaderByName::LoadConfigured);
  }

  const std::string& SceneName() const override { return sceneName; }
  void SetSceneName(std::string name) override { sceneName = std::move(name); }
  void Load() override { Load(sceneName, mode); }
  void Load(const std::string& name) override { Load(name, LoadMode::kSingle); }
  // Both shorter forms end here, so overriding this one changes how all three load.
  void Load(const std::string& name, LoadMode m) override {
    plat::SceneManager::LoadScene(name, m);
  }

 private:
  void LoadConfigured() { Load(); }
};

// The configured index and the registered "Load" method come from the base, so Declare adds
// nothing.
class KelNonObservedAsyncSceneLoaderByIndex : public KelSceneLoaderByIndex {
  PLAT_COMPONENT(KelNonObservedAsyncSceneLoaderByIndex, KelSceneLoaderByIndex)
 public:
  static void Declare(plat::TypeBuilderFor<KelNonObservedAsyncSceneLoaderByIndex> auto&) {}
  using KelSceneLoaderByIndex::Load;
  void Load() override { Load(sceneBuildIndex, mode); }
  void Load(int index) override { Load(index, LoadMode::kSingle); }
  // The result of LoadSceneAsync is dropped, so callers get no handle for progress or completion.
  void Load(int index, LoadMode m) override { plat::SceneManager::LoadSceneAsync(index, m); }
};

// The by-name counterpart: the same fields and overload rules as its base, with the load started
// in the background.
class KelNonObservedAsyncSceneLoaderByName : public KelSceneLoaderByName {
  PLAT_COMPONENT(KelNonObservedAsyncSceneLoaderByName, KelSceneLoaderByName)
 public:
  static void Declare(plat::TypeBuilderFor<KelNonObservedAsyncSceneLoaderByName> auto&) {}
  using KelSceneLoaderByName::Load;
  void Load() override { Load(sceneName, mode); }
  void Load(const std::string& name) override { Load(name, LoadMode::kSingle); }
  void Load(const std::string& name, LoadMode m) override {
    plat::SceneManager::LoadSceneAsync(name, m);
  }
};

}  // namespace tulvane::scenemanagement
