#pragma once
// Assets: shared data loaded once from files under assets/ (settings,
// materials, meshes, animator controllers, templates) or made in code.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/reflected.h"

namespace plat {

class World;

class Asset : public Reflected {
 public:
  static constexpr const char* TypeName() { return "Asset"; }
  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  // Path relative to the asset folder, or empty for an asset made in code.
  const std::string& Path() const { return path_; }
  void SetPath(std::string p) { path_ = std::move(p); }

 private:
  std::string name_;
  std::string path_;
};

// Declares an asset type; the same as PLAT_COMPONENT for components.
#define PLAT_ASSET(T, Base) PLAT_COMPONENT(T, Base)

// Reads an asset file whose form is not a plain field list (animator
// controllers, clips, meshes). `file` is the whole JSON object of the file.
using AssetParser = std::function<std::shared_ptr<Asset>(const Json& file, FieldReader& refs)>;
// Reads an asset file that is not JSON (a sound); gets the resolved path.
using AssetFileLoader = std::function<std::shared_ptr<Asset>(const std::string& file)>;
// Writes an asset made in code in the file form its parser reads, so that a
// state dump can carry it inline (meshes built at run time).
using AssetInlineWriter = std::function<Json(const Asset& asset, FieldWriter& refs)>;
// A hash of what the inline form writes, computed from the data itself: the
// state hash takes it every frame, where writing big meshes would be slow.
using AssetContentHash = std::function<std::uint64_t(const Asset& asset)>;

// Loaded assets are held per world (the current one: an error with no
// world); parsers are registered once for the process at start.
class AssetDatabase {
 public:
  // Asset types whose files need their own parser; others are read field
  // by field through their declarations.
  static void RegisterParser(std::string typeName, AssetParser parser);
  static const AssetParser* FindParser(std::string_view typeName);
  // Files with this extension (".wav") load through `loader` instead of
  // being read as JSON.
  static void RegisterFileLoader(std::string extension, AssetFileLoader loader);
  static void RegisterInlineWriter(std::string typeName, AssetInlineWriter writer,
                                   AssetContentHash hash = nullptr);
  // Null when the kind registered no content hash.
  static const AssetContentHash* FindContentHash(const TypeInfo& type);

  // An asset in its file form ({"asset": TypeName, ...}, plus an optional
  // "name"), as a scene carries one made in code: {"inline": {...}}. Kinds
  // with a parser need an inline writer; settings are written field by field.
  // Null when the kind cannot be written. The read asset is not shared and
  // keeps an empty path.
  static Json WriteInline(const Asset& asset, FieldWriter& refs);
  static std::shared_ptr<Asset> ReadInline(const Json& file, const std::string& where);

  // The folder asset paths are relative to: the current world's SetRoot,
  // else $BRINDLE_ASSETS, else the source tree's assets/ folder.
  static std::string Root();
  static void SetRoot(std::string root);
  static std::string Resolve(std::string_view path);

  // Loads once and shares; an error names the file and what is wrong.
  static std::shared_ptr<Asset> Load(std::string_view path);
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    auto a = Load(path);
    if (a && !a->Type().IsA(TypeOf<T>())) {
      throw Error(std::string(path) + ": is a " + a->Type().name + ", not a " + TypeOf<T>().name);
    }
    return std::static_pointer_cast<T>(a);
  }
  // Makes an asset made in code findable by name, like a loaded one
  // ("builtin/cube" and the like).
  static void Add(std::string path, std::shared_ptr<Asset> asset);

  // Loaded assets of a type (and its subtypes), in load order.
  static std::vector<std::shared_ptr<Asset>> LoadedOfType(const TypeInfo& type);
  template <class T>
  static std::shared_ptr<T> FirstLoaded() {
    auto all = LoadedOfType(TypeOf<T>());
    return all.empty() ? nullptr : std::static_pointer_cast<T>(all.front());
  }
  // Gives the current world the loaded assets and root of `other`: a
  // scratch world that checks files sees what its caller's world sees.
  static void ShareFrom(const World& other);
  // Forgets every asset the current world loaded.
  static void Clear();
};

}  // namespace plat
