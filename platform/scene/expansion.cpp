#include "platform/scene/expansion.h"

#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/scene/loader.h"

namespace plat {
namespace {

// Templates already expanded in this world without a cycle, with the
// objects one instance makes; the asset is kept so that a reloaded file is
// expanded again.
struct ExpandedTemplates {
  struct Entry {
    std::shared_ptr<const Template> tmpl;
    std::uint64_t objects;
  };
  std::map<std::string, Entry, std::less<>> byPath;
};

std::uint64_t Add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

class Expander {
 public:
  Expander() : done_(World::Get().Local<ExpandedTemplates>()) {}

  std::string cycle;

  std::uint64_t Description(const Json& d) {
    if (cycle.size() || !d.is_object())
      return 0;  // a description that is not an object is the builder's to report
    if (auto t = d.find("template"); t != d.end()) {
      // In the order the builder meets them: the template's, then the overrides'.
      std::uint64_t n = t->is_string() ? TemplateAt(t->get<std::string>()) : 0;
      if (auto ov = d.find("overrides"); ov != d.end()) FieldReferences(*ov);
      return n;
    }
    std::uint64_t n = 1;
    if (auto cs = d.find("components"); cs != d.end() && cs->is_array())
      for (const Json& c : *cs)
        if (c.is_object())
          if (auto f = c.find("fields"); f != c.end()) FieldReferences(*f);
    if (auto ch = d.find("children"); ch != d.end() && ch->is_array())
      for (const Json& c : *ch) n = Add(n, Description(c));
    return n;
  }

  // One instance of `t`: instances made while the game runs hit the cache.
  std::uint64_t Instance(const Template& t) {
    if (auto it = done_.byPath.find(t.Path());
        it != done_.byPath.end() && it->second.tmpl.get() == &t)
      return it->second.objects;
    std::uint64_t n = Root(t.Path(), t.root);
    // Kept when it is the loaded asset (not one made in code), found without loading anything.
    if (cycle.empty())
      for (auto& a : AssetDatabase::LoadedOfType(TypeOf<Template>()))
        if (a.get() == &t)
          done_.byPath[t.Path()] = {std::static_pointer_cast<const Template>(a), n};
    return n;
  }

  std::uint64_t Root(const std::string& path, const Json& root) {
    chain_.push_back(path);
    std::uint64_t n = Description(root);
    chain_.pop_back();
    return n;
  }

 private:
  std::uint64_t TemplateAt(const std::string& path) {
    if (cycle.size()) return 0;
    for (std::size_t i = 0; i < chain_.size(); ++i)
      if (chain_[i] == path) {
        cycle = "template '" + path + "' instantiates itself: ";
        for (std::size_t k = i; k < chain_.size(); ++k) cycle += chain_[k] + " -> ";
        cycle += path;
        return 0;
      }
    std::shared_ptr<Template> t;
    try {
      t = AssetDatabase::Load<Template>(path);
    } catch (const std::exception&) {
      return 0;  // the builder reports it where it is used
    }
    if (auto it = done_.byPath.find(path); it != done_.byPath.end() && it->second.tmpl == t)
      return it->second.objects;
    // Each template nested adds a level of objects: a longer chain is too
    // deep anyway, and the walk must stay bounded.
    if (chain_.size() >= static_cast<std::size_t>(kMaxHierarchyDepth)) return 0;
    std::uint64_t n = Root(path, t->root);
    if (cycle.empty()) done_.byPath[path] = {t, n};
    return n;
  }

  // A field that names a template lets a component instantiate it at run
  // time: followed for cycles, not counted.
  void FieldReferences(const Json& v) {
    if (cycle.size()) return;
    if (v.is_string()) {
      const std::string& s = v.get_ref<const std::string&>();
      if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0 && IsTemplate(s)) TemplateAt(s);
    } else if (v.is_object() || v.is_array()) {
      for (const Json& x : v) FieldReferences(x);
    }
  }

  static bool IsTemplate(const std::string& path) {
    try {
      return AssetDatabase::Load(path)->Type().IsA(TypeOf<Template>());
    } catch (const std::exception&) {
      return false;  // not an asset, or a broken one the builder reports
    }
  }

  ExpandedTemplates& done_;
  std::vector<std::string> chain_;
};

}  // namespace

Expansion ExpandDescription(const Json& description) {
  Expander e;
  Expansion x;
  x.objects = e.Description(description);
  x.cycle = e.cycle;
  return x;
}

Expansion ExpandTemplate(const Template& tmpl) {
  Expander e;
  Expansion x;
  x.objects = tmpl.Path().empty() ? e.Description(tmpl.root) : e.Instance(tmpl);
  x.cycle = e.cycle;
  return x;
}

}  // namespace plat
