/*
 * Turns JSON object descriptions into live objects in two passes. Build walks the descriptions
 * depth first, creating objects and components, registering their paths in a Scope and queueing
 * field values as Pending. Finish then reads the queued values, when every path is known, so a
 * reference may point to an object listed later. Errors are collected along the way and thrown
 * together as one ContentError at the end. Both entry points, Instantiate and BuildSceneObjects,
 * first check template cycles and the object budget, so that runaway content is refused before its
 * objects are made.
 */
#include "platform/scene/loader.h"

#include <map>
#include <memory>
#include <set>

// Building objects from their descriptions: scene files' object lists and
// template instances, with their components, field values, overrides and
// references. The file form itself (reading, errors, the template asset) is
// content.cpp; `--check` is check.cpp.

#include "platform/core/type_builder.h"
#include "platform/scene/expansion.h"

namespace plat {

namespace {

// The objects one file (a scene, or one template instance) can name, by
// path from its roots: "Root/Child", "Root/Child[1]" for the second child
// of that name.
struct Scope {
  // Prefix of the error messages; for a nested template instance it is the template's path, so an
  // error names the file it sits in.
  std::string file;
  std::map<std::string, Object*, std::less<>> byPath;
  // Keyed by full path without the index, not by bare name, so equal names under different parents
  // are numbered separately.
  std::map<std::string, int, std::less<>> nameCount;

  // Returns the path under which the object was stored, which the caller passes on as the parent
  // path of its children. Two objects "Wheel" under "Car" become "Car/Wheel" and "Car/Wheel[1]",
  // and a "Bolt" in the second is "Car/Wheel[1]/Bolt". The number follows the order of
  // registration, so siblings must be built in file order.
  std::string Register(const std::string& parentPath, const std::string& name, Object* o) {
    std::string base = parentPath.empty() ? name : parentPath + "/" + name;
    int n = nameCount[base]++;
    std::string path = n == 0 ? base : base + "[" + std::to_string(n) + "]";
    byPath[path] = o;
    return path;
  }
};

// Field values waiting for Finish. They can't be read while building, as the objects they refer to
// may not exist yet.
struct Pending {
  Component* component;
  // Points into the JSON being built from, which has to stay alive and unchanged until Finish has
  // read it.
  const Json* fields;
  Scope* scope;  // where references in the values resolve
  std::string where;
  // An override of a template instance may also switch the component on or
  // off with "enabled", beside its fields.
  bool isOverride = false;
};

// Resolves the references in field values against one Scope. A failure is thrown as FieldError,
// which Finish catches and reports with the component and field it belongs to.
class ScopeReader : public FieldReader {
 public:
  explicit ScopeReader(Scope& s) : scope_(s) {}

  Object* ResolveObject(const Json& v) override {
    if (v.is_null()) return nullptr;
    if (!v.is_object() || !v.contains("object") || !v["object"].is_string())
      throw FieldError(std::string("expected an object reference {\"object\": path} or null, got ") + v.type_name());
    return Find(v["object"].get<std::string>());
  }

  // Takes {"component": path} or {"object": path}, with "type" optional in both. Without it the
  // field's own type is searched for; with it the named type must be that type or derive from it.
  Component* ResolveComponent(const Json& v, const TypeInfo& want) override {
    if (v.is_null()) return nullptr;
    std::string key = v.is_object() && v.contains("component") ? "component" : "object";
    if (!v.is_object() || !v.contains(key) || !v[key].is_string())
      throw FieldError(std::string("expected a component reference {\"component\": path, \"type\": "
                                   "name} or null, got ") +
                       v.type_name());
    const TypeInfo* type = &want;
    if (v.contains("type")) {
      if (!v["type"].is_string()) throw FieldError("\"type\" of a component reference must be a string");
      type = Registry::Find(v["type"].get<std::string>());
      if (!type) throw FieldError("unknown component type '" + v["type"].get<std::string>() + "'");
      if (!type->IsA(want)) throw FieldError("'" + type->name + "' is not a " + want.name);
    }
    Object* o = Find(v[key].get<std::string>());
    // The first live match wins, so with two components of one type on an object a reference
    // reaches the first.
    for (auto& c : o->Components())
      if (!c->IsDestroyed() && c->Type().IsA(*type)) return c.get();
    throw FieldError("dangling reference: object '" + v[key].get<std::string>() + "' has no " + type->name);
  }

  // A path may be given as a plain string or under "template" or "asset"; the key makes no
  // difference to loading. What counts is the type of the loaded asset, checked at the end against
  // the type the field wants.
  std::shared_ptr<Asset> ResolveAsset(const Json& v, const TypeInfo& want) override {
    if (v.is_null()) return nullptr;
    if (v.is_object() && v.contains("inline")) return ReadInline(v["inline"], want);
    std::string path;
    if (v.is_string()) {
      path = v.get<std::string>();
    } else if (v.is_object() && v.contains("template") && v["template"].is_string()) {
      path = v["template"].get<std::string>();
    } else if (v.is_object() && v.contains("asset") && v["asset"].is_string()) {
      path = v["asset"].get<std::string>();
    } else {
      throw FieldError(std::string("expected an asset path or null, got ") + v.type_name());
    }
    std::shared_ptr<Asset> a;
    try {
      a = AssetDatabase::Load(path);
    } catch (const std::exception& e) {
      throw FieldError(std::string("dangling reference: ") + e.what());
    }
    if (!a->Type().IsA(want)) throw FieldError("'" + path + "' is a " + a->Type().name + ", not a " + want.name);
    return a;
  }

 private:
  // An asset made at run time, as a state dump writes it.
  static std::shared_ptr<Asset> ReadInline(const Json& file, const TypeInfo& want) {
    if (!file.is_object()) throw FieldError("\"inline\" must be an asset object {\"asset\": type, ...}");
    std::shared_ptr<Asset> a;
    try {
      a = AssetDatabase::ReadInline(file, "inline asset");
    } catch (const FieldError&) {
      throw;
    } catch (const std::exception& e) {
      throw FieldError(e.what());
    }
    if (!a->Type().IsA(want)) throw FieldError("the inline asset is a " + a->Type().name + ", not a " + want.name);
    return a;
  }

  Object* Find(const std::string& path) {
    auto it = scope_.byPath.find(path);
    if (it == scope_.byPath.end()) throw FieldError("dangling reference to object '" + path + "'");
    return it->second;
  }
  Scope& scope_;
};

// Keys of plain objects and of template instances together. Each builder then refuses those of the
// other kind: Build rejects "overrides", and BuildInstance rejects "components" and "children".
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",       "layer",
                                                        "active",   "transform", "components",
                                                        "children", "template",  "overrides"};

constexpr std::uint64_t kMaxLayer = 31;

// Builds one scene or one instance. The order is construct, NewScope, Build for each root
// description, then Finish once. The constructor opens a world batch that Finish closes, so Finish
// must be reached even when errors are already known.
class Builder {
 public:
  // With a null target, roots stay in the scene where CreateObject puts them.
  Builder(World& w, Scene* target) : world_(w), target_(target) { world_.BeginBatch(); }

  std::vector<std::string> errors;
  std::vector<Object*> roots;

  // Scopes are held by pointer so that the returned reference, and the Scope pointers stored in
  // Pending, stay valid while the vector grows.
  Scope& NewScope(std::string file) {
    scopes_.push_back(std::make_unique<Scope>());
    scopes_.back()->file = std::move(file);
    return *scopes_.back();
  }

  // `depth` is the level of the object built (a root is 1).
  Object* Build(const Json& d, Transform* parent, Scope& scope, const std::string& parentPath,
                int depth) {
    std::string at = scope.file + ": object '" + (parentPath.empty() ? "" : parentPath + "/");
    if (!d.is_object()) {
      errors.push_back(at + "': an object description must be a JSON object");
      return nullptr;
    }
    // A "template" key decides the kind of the whole description; the remaining keys are then
    // judged by the rules for instances.
    if (d.contains("template")) return BuildInstance(d, parent, scope, parentPath, depth);
    std::string name = "Object";
    if (d.contains("name")) {
      if (d["name"].is_string())
        name = d["name"].get<std::string>();
      else
        errors.push_back(at + "': \"name\" must be a string");
    }
    // Created even when the name was refused, under the name "Object", so that errors further down
    // the subtree are reported in the same run.
    Object* o = world_.CreateObject(name, parent);
    if (!parent) {
      if (target_) world_.MoveToScene(o, target_);
      roots.push_back(o);
    }
    // Must come before the children are built, since their paths start with this one.
    std::string path = scope.Register(parentPath, name, o);
    std::string where = scope.file + ": object '" + path + "'";
    for (auto it = d.begin(); it != d.end(); ++it)
      if (!kObjectKeys.count(it.key()) || it.key() == "overrides")
        errors.push_back(where + ": unknown key '" + it.key() + "'");
    ApplyObject(o, d, where);

    if (d.contains("components")) {
      const Json& cs = d["components"];
      if (!cs.is_array()) {
        errors.push_back(where + ": \"components\" must be an array");
      } else {
        for (const Json& c : cs) AddComponentFrom(o, c, scope, where);
      }
    }
    if (d.contains("children")) {
      const Json& ch = d["children"];
      if (!ch.is_array()) {
        // The depth test below refuses children of an object already at the limit, so the deepest
        // level allowed is kMaxHierarchyDepth itself. An empty array is accepted there, as it adds
        // no level.
        errors.push_back(where + ": \"children\" must be an array");
      } else if (!ch.empty() && depth >= kMaxHierarchyDepth) {
        errors.push_back(where + ": objects nest deeper than " +
                         std::to_string(kMaxHierarchyDepth) + " levels");
      } else {
        for (const Json& c : ch) Build(c, &o->Tf(), scope, path, depth + 1);
      }
    }
    return o;
  }

  // Sets each declared field; then opens the batch's creation callbacks, or
  // on any error removes everything built.
  void Finish(const std::function<void()>& beforeCreation = {}) {
    // Components with a value that failed to read. Their type checks are skipped, since a check on
    // half-read values would only add follow-on errors.
    std::set<const Component*> refused;
    // Queue order matters: a template's own values were queued before the overrides of its
    // instance, so the override is read last and wins. If the template gives a field 3 and the
    // instance gives it 5, the field ends at 5. With nested templates the outermost override comes
    // last.
    for (auto& p : pending_) {
      ScopeReader reader(*p.scope);
      const TypeInfo& t = p.component->Type();
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        const FieldInfo* f = t.FindField(it.key());
        // A declared field named "enabled" takes precedence; only when the type has none does the
        // key switch the component.
        if (p.isOverride && !f && it.key() == "enabled") {
          if (it.value().is_boolean())
            p.component->SetEnabled(it.value().get<bool>());
          else
            errors.push_back(p.where + ": \"enabled\" must be true or false");
          continue;
        }
        std::string where = p.where + ": field '" + it.key() + "'";
        if (!f) {
          errors.push_back(where + ": unknown field of " + t.name);
          continue;
        }
        try {
          ReadField(*f, *p.component, it.value(), reader);
        } catch (const std::exception& e) {
          errors.push_back(where + ": " + e.what());
          refused.insert(p.component);
        }
      }
    }
    // The values of each component together, and what they will make, once
    // all are read (a component's check may look at its object's others).
    BuildBudget budget;
    // One budget is passed through the checks of all components, so it covers the build as a whole
    // rather than each component.
    for (auto& [c, where] : built_) {
      if (refused.count(c)) continue;
      try {
        RunTypeChecks(c->Type(), *c, budget);
      } catch (const std::exception& e) {
        errors.push_back(where + ": " + e.what());
      }
    }
    // The hook runs only on success and before EndBatch, so its work is done by the time the
    // creation callbacks run.
    if (!errors.empty()) {
      for (Object* r : roots) world_.Destroy(r);
    } else if (beforeCreation) {
      beforeCreation();
    }
    // Reached with and without errors, to pair with BeginBatch in the constructor; the throw has
    // to come after it.
    world_.EndBatch();
    if (!errors.empty()) throw ContentError(errors);
  }

 private:
  // Sets the plain object properties, for built objects and for instances alike. Absent keys
  // change nothing, so an instance keeps what its template set. The first bad value ends the
  // function with one error, leaving the later properties unread; the order is tag, layer,
  // transform, active.
  void ApplyObject(Object* o, const Json& d, const std::string& where) {
    try {
      if (d.contains("tag")) {
        if (!d["tag"].is_string()) throw FieldError("\"tag\" must be a string");
        o->SetTag(d["tag"].get<std::string>());
      }
      if (d.contains("layer")) {
        if (!d["layer"].is_number_integer()) throw FieldError("\"layer\" must be an integer");
        // The range is tested at 64 bits before narrowing to int, where a value such as 4294967297
        // could turn into 1. Parsed text stores non-negative integers as unsigned, so the signed
        // branch only has to catch negatives.
        const Json& l = d["layer"];
        // One bit of a 32-bit layer mask each.
        if (l.is_number_unsigned() ? l.get<std::uint64_t>() > kMaxLayer : l.get<std::int64_t>() < 0)
          throw FieldError("\"layer\": " + l.dump() + " is outside the range [0, " +
                           std::to_string(kMaxLayer) + "]");
        o->SetLayer(l.get<int>());
      }
      if (d.contains("transform")) {
        const Json& t = d["transform"];
        if (!t.is_object()) throw FieldError("\"transform\" must be an object");
        for (auto it = t.begin(); it != t.end(); ++it) {
          if (it.key() == "position") {
            Vec3 p;
            VecTraits<3>::Read(p, it.value());
            o->Tf().SetLocalPosition(p);
          } else if (it.key() == "rotation") {
            Quat q;
            ReadRotation(q, it.value());
            o->Tf().SetLocalRotation(q);
          } else if (it.key() == "scale") {
            Vec3 s;
            VecTraits<3>::Read(s, it.value());
            o->Tf().SetLocalScale(s);
          } else {
            throw FieldError("unknown transform key '" + it.key() + "'");
          }
        }
      }
      if (d.contains("active")) {
        if (!d["active"].is_boolean()) throw FieldError("\"active\" must be true or false");
        o->SetActive(d["active"].get<bool>());
      }
    } catch (const std::exception& e) {
      errors.push_back(where + ": " + e.what());
    }
  }

  // Adds the component and sets "enabled" at once, but only queues the fields. An unknown key is
  // reported without stopping, so later mistakes in the same component show up too.
  void AddComponentFrom(Object* o, const Json& c, Scope& scope, const std::string& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      errors.push_back(where + ": a component is an object with a \"type\" name");
      return;
    }
    std::string type = c["type"].get<std::string>();
    std::string cw = where + ": component '" + type + "'";
    const TypeInfo* t = Registry::Find(type);
    if (!t || t->kind != TypeKind::Component) {
      errors.push_back(cw + ": unknown component type");
      return;
    }
    if (!t->create) {
      errors.push_back(cw + ": abstract component type");
      return;
    }
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
        errors.push_back(cw + ": unknown key '" + it.key() + "'");
    Component* comp = o->AddComponent(*t);
    // Recorded whether or not it has fields, because the type checks in Finish also apply to a
    // component left at its defaults.
    built_.emplace_back(comp, cw);
    if (c.contains("enabled")) {
      if (c["enabled"].is_boolean())
        comp->SetEnabled(c["enabled"].get<bool>());
      else
        errors.push_back(cw + ": \"enabled\" must be true or false");
    }
    if (c.contains("fields")) {
      if (!c["fields"].is_object())
        errors.push_back(cw + ": \"fields\" must be an object");
      else
        pending_.push_back({comp, &c["fields"], &scope, cw});
    }
  }

  // Builds the template in a scope of its own, then makes the result known to the outer scope
  // under the instance's name, and finally queues the overrides. References inside the template
  // thus resolve among its own objects, whatever the surrounding file calls them.
  Object* BuildInstance(const Json& d, Transform* parent, Scope& outer,
                        const std::string& parentPath, int depth) {
    std::string at = outer.file + ": object '" + (parentPath.empty() ? "" : parentPath + "/") +
                     (d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>() : "") + "'";
    if (!d["template"].is_string()) {
      errors.push_back(at + ": \"template\" must be a template path");
      return nullptr;
    }
    std::string tpath = d["template"].get<std::string>();
    // The stack holds only the templates being built right now, so using one template twice side
    // by side is fine. With a and b open, meeting a again reports "a -> b -> a".
    for (auto& s : stack_)
      if (s == tpath) {
        std::string chain;
        for (auto& x : stack_) chain += x + " -> ";
        errors.push_back(at + ": reference cycle between templates: " + chain + tpath);
        return nullptr;
      }
    std::shared_ptr<Template> tmpl;
    try {
      tmpl = AssetDatabase::Load<Template>(tpath);
    } catch (const std::exception& e) {
      errors.push_back(at + ": template: " + e.what());
      return nullptr;
    }
    stack_.push_back(tpath);
    Scope& inner = NewScope(tpath);
    // Same depth and no parent path: the template's root takes the place of this description and
    // adds no level of its own.
    Object* root = Build(tmpl->root, parent, inner, "", depth);
    stack_.pop_back();
    if (!root) return nullptr;
    // The root is the first object of its own scope: its path there is its name.
    std::string innerRoot = root->Name();
    // The renaming has to follow the reading of innerRoot, because the inner scope still files
    // everything under the template's own root name.
    if (d.contains("name") && d["name"].is_string()) root->SetName(d["name"].get<std::string>());
    std::string outerRoot = outer.Register(parentPath, root->Name(), root);
    std::string where = outer.file + ": object '" + outerRoot + "'";
    for (auto it = d.begin(); it != d.end(); ++it)
      if (!kObjectKeys.count(it.key()) || it.key() == "components" || it.key() == "children")
        errors.push_back(where + ": unknown key '" + it.key() + "' of a template instance");
    // Applied after the template's own values, so the instance's tag, layer, transform and active
    // state replace them.
    ApplyObject(root, d, where);
    // Makes the template's objects reachable from the outer file by swapping the root part of each
    // path. With inner root "Car" and outer root "Lot/Taxi[1]", "Car/Wheel" becomes
    // "Lot/Taxi[1]/Wheel". The root itself was entered by Register above. Objects of templates
    // nested further in were copied into the inner scope the same way, so they come along.
    for (auto& [p, o] : inner.byPath) {
      if (o == root) continue;
      outer.byPath[outerRoot + p.substr(innerRoot.size())] = o;
    }
    if (d.contains("overrides")) {
      const Json& ov = d["overrides"];
      if (!ov.is_object()) {
        errors.push_back(where + ": \"overrides\" must be an object");
        return root;
      }
      for (auto it = ov.begin(); it != ov.end(); ++it) {
        // Override keys are paths below the template's root, and an empty key means the root
        // itself. The lookup uses the inner path, "Car/Wheel" for the key "Wheel", while messages
        // show the outer one.
        std::string ip = it.key().empty() ? innerRoot : innerRoot + "/" + it.key();
        std::string ow = outer.file + ": object '" + (it.key().empty() ? outerRoot : outerRoot + "/" + it.key()) + "'";
        auto found = inner.byPath.find(ip);
        if (found == inner.byPath.end()) {
          errors.push_back(ow + ": override of an object the template does not have");
          continue;
        }
        if (!it.value().is_object()) {
          errors.push_back(ow + ": an override maps component types to field values");
          continue;
        }
        for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
          const TypeInfo* t = Registry::Find(ct.key());
          std::string cw = ow + ": component '" + ct.key() + "'";
          // Picks the first component of the named type or of one derived from it. An unknown type
          // name leaves this null and gets the same error as a missing component.
          Component* target = nullptr;
          if (t)
            for (auto& c : found->second->Components())
              if (c->Type().IsA(*t)) {
                target = c.get();
                break;
              }
          if (!target) {
            errors.push_back(cw + ": override of a component the object does not have");
            continue;
          }
          if (!ct.value().is_object()) {
            errors.push_back(cw + ": override values must be an object");
            continue;
          }
          // Overrides resolve in the outer scope: they are written in the outer file and may refer
          // to its objects, including ones built later.
          pending_.push_back({target, &ct.value(), &outer, cw, true});
        }
      }
    }
    return root;
  }

  World& world_;
  Scene* target_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<Pending> pending_;
  // Every component added, with the prefix for its error messages.
  std::vector<std::pair<Component*, std::string>> built_;
  std::vector<std::string> stack_;
};

// Before building a level: no template in it instantiates itself, and all
// it creates stays within the budget. False (with the errors) when not.
bool CheckExpansion(const Json& objects, const std::string& file,
                    std::vector<std::string>& errors) {
  // The sum saturates instead of wrapping, so a huge count can't come out small and pass. A total
  // equal to the budget is accepted.
  std::uint64_t total = 0;
  for (const Json& o : objects) {
    Expansion x = ExpandDescription(o);
    if (!x.cycle.empty()) {
      std::string name = o.is_object() && o.contains("name") && o["name"].is_string()
                             ? o["name"].get<std::string>()
                             : "";
      errors.push_back(file + ": object '" + name + "': " + x.cycle);
      // Stops at the first cycle, as the count that comes with one is incomplete.
      return false;
    }
    total = total > UINT64_MAX - x.objects ? UINT64_MAX : total + x.objects;
  }
  if (total <= kMaxLevelObjects) return true;
  errors.push_back(file + ": the level would create " + std::to_string(total) +
                   " objects, beyond the budget of " + std::to_string(kMaxLevelObjects));
  return false;
}

}  // namespace

// Checks that can fail without building come first, before the Builder opens its batch. After
// that, failures are collected and thrown by Finish. A null root from Build comes with an error
// recorded, so null is not returned to the caller.
Object* Instantiate(const Template& tmpl, const InstantiateOptions& opt) {
  World& w = World::Get();
  std::string file = tmpl.Path().empty() ? tmpl.Name() : tmpl.Path();
  if (Expansion x = ExpandTemplate(tmpl); !x.cycle.empty()) {
    throw ContentError({file + ": " + x.cycle});
  } else if (x.objects > kMaxLevelObjects) {
    throw ContentError({file + ": an instance would create " + std::to_string(x.objects) +
                        " objects, beyond the budget of " + std::to_string(kMaxLevelObjects) +
                        " a level may create"});
  }
  // The new root would sit one level below the parent, so a parent already at the limit has no
  // room. Deeper levels of the template are checked in Build.
  if (opt.parent && opt.parent->Depth() >= kMaxHierarchyDepth)
    throw ContentError({file + ": an instance under '" + opt.parent->Obj().Name() +
                        "' would nest objects deeper than " + std::to_string(kMaxHierarchyDepth) +
                        " levels"});
  Builder b(w, nullptr);
  Scope& scope = b.NewScope(file);
  Object* root =
      b.Build(tmpl.root, opt.parent, scope, "", opt.parent ? opt.parent->Depth() + 1 : 1);
  // Placed before Finish, so the creation callbacks find the object where it belongs. With
  // keepTemplateRotation the template's local rotation is applied as the placed rotation, so the
  // parent's rotation does not turn it further.
  if (root && opt.placeInWorld) {
    Quat authored = root->Tf().LocalRotation();
    root->Tf().SetPosition(opt.position);
    root->Tf().SetRotation(opt.keepTemplateRotation ? authored : opt.rotation);
  }
  b.Finish();
  return root;
}

// Leaves placeInWorld alone and sets only the parent, so the template's own transform can stand
// relative to it.
Object* Instantiate(const std::shared_ptr<Template>& tmpl, Transform* parent) {
  if (!tmpl) throw MissingReferenceError("instantiating a template that is none");
  InstantiateOptions o;
  o.parent = parent;
  return Instantiate(*tmpl, o);
}

Object* Instantiate(const std::shared_ptr<Template>& tmpl, Vec3 position, Quat rotation, Transform* parent) {
  if (!tmpl) throw MissingReferenceError("instantiating a template that is none");
  InstantiateOptions o;
  o.parent = parent;
  o.placeInWorld = true;
  o.position = position;
  o.rotation = rotation;
  return Instantiate(*tmpl, o);
}

// The root descriptions share one scope, so objects may refer to each other across the whole file.
// A malformed file or a failed expansion check builds nothing but still goes through Finish, which
// closes the batch and throws the collected errors.
void BuildSceneObjects(World& w, Scene& scene, const Json& j, const std::string& file,
                       const std::function<void()>& beforeCreation) {
  Builder b(w, &scene);
  Scope& scope = b.NewScope(file);
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    b.errors.push_back(file + ": a scene file is an object with an \"objects\" array");
  } else if (CheckExpansion(j["objects"], file, b.errors)) {
    for (const Json& o : j["objects"]) b.Build(o, nullptr, scope, "", 1);
  }
  b.Finish(beforeCreation);
}

}  // namespace plat
