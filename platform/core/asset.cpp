/*
 * Turns asset paths into shared objects held per world. Load answers from byPath, else picks a
 * file loader by extension, else reads JSON and hands it to ParseAsset. ParseAsset uses a
 * registered parser or sets the fields one by one, and may come back to Load through
 * AssetRefReader for the paths it meets. An asset enters byPath and order only once it is
 * complete, so a failed load leaves no entry and can be tried again.
 */
#include "platform/core/asset.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/content_file.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace plat {
namespace {
// The parsers, like the type registry, are filled by static registration
// and never change after start.
std::map<std::string, AssetParser, std::less<>>& Parsers() {
  // Function-local, so the map exists before the first registration touches it, in whatever order
  // the static initializers of different files run.
  static std::map<std::string, AssetParser, std::less<>> parsers;
  return parsers;
}
// File loaders by extension (".wav"), registered the same way.
std::map<std::string, AssetFileLoader, std::less<>>& FileLoaders() {
  static std::map<std::string, AssetFileLoader, std::less<>> loaders;
  return loaders;
}

// Inline writers and content hashes of assets made in code, registered the
// same way.
std::map<std::string, AssetInlineWriter, std::less<>>& InlineWriters() {
  static std::map<std::string, AssetInlineWriter, std::less<>> writers;
  return writers;
}
std::map<std::string, AssetContentHash, std::less<>>& ContentHashes() {
  static std::map<std::string, AssetContentHash, std::less<>> hashes;
  return hashes;
}

// The assets of one world.
struct Db {
  // Keyed by the path text exactly as asked for: "a/b.json" and "a/./b.json" are two entries.
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> byPath;
  // Order of completion. Assets named by another asset finish first, so they stand before it;
  // FirstLoaded depends on this order.
  std::vector<std::shared_ptr<Asset>> order;
  // Paths whose JSON is being parsed now, outermost first.
  std::vector<std::string> loading;  // for cycle detection
  std::string root;
};
Db& D() {
  return World::Get().Local<Db>();
}

// Asset fields may name other assets by path, never scene objects.
class AssetRefReader : public FieldReader {
 public:
  explicit AssetRefReader(std::string file) : file_(std::move(file)) {}
  Object* ResolveObject(const Json& v) override {
    if (v.is_null()) return nullptr;
    throw FieldError("an asset cannot refer to a scene object");
  }
  Component* ResolveComponent(const Json& v, const TypeInfo&) override {
    if (v.is_null()) return nullptr;
    throw FieldError("an asset cannot refer to a component");
  }
  std::shared_ptr<Asset> ResolveAsset(const Json& v, const TypeInfo& want) override {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) throw FieldError(std::string("expected an asset path, got ") + v.type_name());
    auto a = AssetDatabase::Load(v.get<std::string>());
    // A subtype passes. The shared_ptr field traits cast the result statically, so this check is
    // what makes their cast valid.
    if (!a->Type().IsA(want))
      throw FieldError("'" + v.get<std::string>() + "' is a " + a->Type().name + ", not a " + want.name);
    return a;
  }

 private:
  std::string file_;
};

// The asset an asset file's JSON describes, by its parser or field by field.
std::shared_ptr<Asset> ParseAsset(const Json& j, const std::string& key) {
  if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
    throw Error(key + ": an asset file is an object with an \"asset\" type name");
  std::string typeName = j["asset"].get<std::string>();

  AssetRefReader refs(key);
  std::shared_ptr<Asset> asset;
  // A registered parser goes before the field-by-field way and gets the whole object, not just
  // "fields".
  if (const AssetParser* parser = AssetDatabase::FindParser(typeName)) {
    try {
      // A FieldError names no file, so the key is put in front. Other exceptions pass unchanged,
      // such as the Error of a nested Load, which already names its own file.
      asset = (*parser)(j, refs);
    } catch (const FieldError& e) {
      throw Error(key + ": " + e.what());
    }
  } else {
    const TypeInfo* t = Registry::Find(typeName);
    if (!t || t->kind != TypeKind::Asset || !t->create) throw Error(key + ": unknown asset type '" + typeName + "'");
    // The kind check above makes this downcast valid; release hands the new object over to the
    // shared_ptr.
    asset.reset(static_cast<Asset*>(t->create().release()));
    if (j.contains("fields")) {
      const Json& f = j["fields"];
      if (!f.is_object()) throw Error(key + ": \"fields\" must be an object");
      // Fields the file leaves out keep the values create gave them; a field the type does not
      // have is an error.
      for (auto it = f.begin(); it != f.end(); ++it) {
        const FieldInfo* fi = t->FindField(it.key());
        if (!fi) throw Error(key + ": field '" + it.key() + "': unknown field of " + typeName);
        // Catches every std::exception, so a failure inside a nested asset is reported with this
        // file and field in front, as in "outer.json: field 'mesh': ...".
        try {
          ReadField(*fi, *asset, it.value(), refs);
        } catch (const std::exception& e) {
          throw Error(key + ": field '" + it.key() + "': " + e.what());
        }
      }
    }
  }
  if (!asset) throw Error(key + ": the parser of '" + typeName + "' made nothing");
  // Both ways of making the asset meet here, so parsed and field-read assets get the same checks,
  // each asset with a budget of its own.
  BuildBudget budget;
  try {
    RunTypeChecks(asset->Type(), *asset, budget);
  } catch (const std::exception& e) {
    throw Error(key + ": " + e.what());
  }
  return asset;
}
}  // namespace

void AssetDatabase::RegisterParser(std::string typeName, AssetParser parser) {
  Parsers()[std::move(typeName)] = std::move(parser);
}

const AssetParser* AssetDatabase::FindParser(std::string_view typeName) {
  auto it = Parsers().find(typeName);
  // Map nodes do not move, so the pointer stays valid when other types are registered later.
  return it == Parsers().end() ? nullptr : &it->second;
}

void AssetDatabase::RegisterFileLoader(std::string extension, AssetFileLoader loader) {
  FileLoaders()[std::move(extension)] = std::move(loader);
}

void AssetDatabase::RegisterInlineWriter(std::string typeName, AssetInlineWriter writer, AssetContentHash hash) {
  // The hash goes first because the next line moves typeName away. Without a hash nothing is
  // stored, and FindContentHash gives null.
  if (hash) ContentHashes()[typeName] = std::move(hash);
  InlineWriters()[std::move(typeName)] = std::move(writer);
}

const AssetContentHash* AssetDatabase::FindContentHash(const TypeInfo& type) {
  auto it = ContentHashes().find(type.name);
  return it == ContentHashes().end() ? nullptr : &it->second;
}

Json AssetDatabase::WriteInline(const Asset& asset, FieldWriter& refs) {
  const TypeInfo& t = asset.Type();
  Json j;
  // A type with a parser but no writer ends in the null case: ReadInline would hand the plain
  // "fields" form to that parser, which need not understand it.
  if (auto it = InlineWriters().find(t.name); it != InlineWriters().end()) {
    j = it->second(asset, refs);
  } else if (!FindParser(t.name) && t.create) {
    Json fields = Json::object();
    for (const FieldInfo* f : t.AllFields()) fields[f->name] = f->write(asset, refs);
    j = Json{{"fields", std::move(fields)}};
  } else {
    return nullptr;
  }
  // Set after the body, so these keys win over any of the same name from the writer. ParseAsset
  // chooses by "asset" when reading back.
  j["asset"] = t.name;
  if (!asset.Name().empty()) j["name"] = asset.Name();
  return j;
}

std::shared_ptr<Asset> AssetDatabase::ReadInline(const Json& file, const std::string& where) {
  // Goes past byPath and order, so LoadedOfType does not list the result. Paths named inside it
  // still load through the shared database.
  std::shared_ptr<Asset> asset = ParseAsset(file, where);
  if (file.contains("name")) {
    if (!file["name"].is_string()) throw Error(where + ": \"name\" must be a string");
    asset->SetName(file["name"].get<std::string>());
  }
  return asset;
}

std::string AssetDatabase::Root() {
  const World* w = World::Current();
  // FindLocal rather than D(), so the root can be asked for with no current world.
  if (const Db* db = w ? w->FindLocal<Db>() : nullptr; db && !db->root.empty()) return db->root;
  if (const char* env = std::getenv("BRINDLE_ASSETS"); env && *env) return env;
  return BRINDLE_DEFAULT_ASSET_DIR;
}

void AssetDatabase::SetRoot(std::string root) { D().root = std::move(root); }

std::string AssetDatabase::Resolve(std::string_view path) {
  // With root "assets", "a/b.json" becomes "assets/a/b.json"; an absolute path ignores the root.
  std::filesystem::path p(path);
  if (p.is_absolute()) return p.string();
  return (std::filesystem::path(Root()) / p).string();
}

std::shared_ptr<Asset> AssetDatabase::Load(std::string_view path) {
  Db& db = D();
  if (auto it = db.byPath.find(path); it != db.byPath.end()) return it->second;
  std::string key(path);
  // If a names b and b names a, loading holds a and b when a is asked for again. It is not in
  // byPath yet, so without this check the calls would recurse without end.
  for (auto& l : db.loading)
    if (l == key) throw Error(key + ": reference cycle between assets");

  std::string extension = std::filesystem::path(key).extension().string();
  if (auto it = FileLoaders().find(extension); it != FileLoaders().end()) {
    std::shared_ptr<Asset> asset;
    // A FIFO or a device would block or never end; only regular files are read.
    if (std::string why = NotRegularFileProblem(Resolve(path), key); !why.empty()) throw Error(why);
    // A missing file passes the check above, which reports no problem for it, so that case is left
    // to the loader.
    try {
      asset = it->second(Resolve(path));
    } catch (const std::exception& e) {
      throw Error(key + ": " + e.what());
    }
    if (!asset) throw Error(key + ": the loader of '" + extension + "' files made nothing");
    asset->SetPath(key);
    if (asset->Name().empty()) asset->SetName(std::filesystem::path(key).stem().string());
    db.byPath[key] = asset;
    db.order.push_back(asset);
    return asset;
  }

  std::optional<std::string> text = ReadContentFile(Resolve(path), key);
  if (!text) throw Error(key + ": file not found");
  Json j = ParseContentJson(*text, key);
  db.loading.push_back(key);
  // Pops on every way out, also when ParseAsset throws. A path left behind would make the next
  // Load of it look like a cycle.
  struct Pop {
    Db& db;
    ~Pop() { db.loading.pop_back(); }
  } pop{db};
  std::shared_ptr<Asset> asset = ParseAsset(j, key);
  asset->SetPath(key);
  // A name the parser set is kept; otherwise "ui/red.json" is named "red".
  if (asset->Name().empty()) asset->SetName(std::filesystem::path(key).stem().string());
  db.byPath[key] = asset;
  db.order.push_back(asset);
  return asset;
}

void AssetDatabase::Add(std::string path, std::shared_ptr<Asset> asset) {
  asset->SetPath(path);
  if (asset->Name().empty()) asset->SetName(std::filesystem::path(path).stem().string());
  // order takes its copy first, because the next line moves the pointer away. The asset must not
  // be null.
  D().order.push_back(asset);
  D().byPath[std::move(path)] = std::move(asset);
}

std::vector<std::shared_ptr<Asset>> AssetDatabase::LoadedOfType(const TypeInfo& type) {
  std::vector<std::shared_ptr<Asset>> out;
  for (auto& a : D().order)
    if (a->Type().IsA(type)) out.push_back(a);
  return out;
}

void AssetDatabase::ShareFrom(const World& other) {
  const Db* from = other.FindLocal<Db>();
  Db& to = D();
  if (!from || from == &to) return;
  // Copies the tables, not the assets: both worlds then point at the same objects, while later
  // loads in one do not show in the other. What the current world held before is replaced.
  to.byPath = from->byPath;
  to.order = from->order;
  to.root = from->root;
}

void AssetDatabase::Clear() {
  // The root stays set, and assets still held elsewhere live on through their shared pointers.
  D().byPath.clear();
  D().order.clear();
}

}  // namespace plat
