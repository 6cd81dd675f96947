#pragma once
// What building content would create, found from the files alone before
// anything is built: the objects a level or an instance makes (templates
// expanded), and templates that instantiate themselves, directly or
// through others, by nesting or through a field that names a template.

#include <cstdint>
#include <string>

#include "platform/core/fields.h"

namespace plat {

class Template;

// The most objects the files of one level (or one template instance) may
// create. The largest level's files make about 500, its components some
// 16,000 more at set-up, and a state dump of it, which loads as a scene,
// holds them all (16,814 for the longest course after 90 s); 50,000 load in
// a few seconds, while template expansion gone wrong makes millions.
inline constexpr std::uint64_t kMaxLevelObjects = 50000;

struct Expansion {
  std::uint64_t objects = 0;  // saturating
  // "template 'a' instantiates itself: a -> b -> a", or empty.
  std::string cycle;
};

// The objects of one object description (a template instance counts the
// template's objects), and any cycle met on the way.
Expansion ExpandDescription(const Json& description);
// The objects of one instance of `tmpl`.
Expansion ExpandTemplate(const Template& tmpl);

}  // namespace plat
