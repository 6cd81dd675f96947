// Every value a file can hold has a range: each numeric field of every type
// the game registers (engine, foundation, framework and game) declares both
// ends of its range, unless files may not set it at all.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields_json.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace {

TEST(FieldRanges, EveryNumericFieldDeclaresBothEnds) {
  std::vector<std::string> missing;
  std::size_t numeric = 0;
  for (const plat::TypeInfo* t : plat::Registry::All()) {
    for (const plat::FieldInfo& f : t->fields) {
      if (!f.numeric || f.limits.readOnly) continue;
      ++numeric;
      if (!f.limits.min || !f.limits.max) missing.push_back(t->name + "." + f.name);
    }
  }
  // The registry really holds the game's numeric fields.
  EXPECT_GT(numeric, 100u);
  std::string list;
  for (const auto& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " numeric fields without a range:" << list;
}

TEST(FieldRanges, EachRangeIsAnInterval) {
  for (const plat::TypeInfo* t : plat::Registry::All()) {
    for (const plat::FieldInfo& f : t->fields) {
      if (f.limits.min && f.limits.max) {
        EXPECT_LE(*f.limits.min, *f.limits.max) << t->name << "." << f.name;
      }
    }
  }
}

// A dump writes every field: the value a type starts with must load again.
class NullWriter : public plat::FieldWriter {
 public:
  plat::Json WriteObject(const plat::Object*) override { return nullptr; }
  plat::Json WriteComponent(const plat::Component*) override { return nullptr; }
  plat::Json WriteAsset(const plat::Asset*) override { return nullptr; }
};

TEST(FieldRanges, EveryDefaultValueIsInsideItsRange) {
  plat::World w;
  NullWriter writer;
  std::size_t checked = 0;
  for (const plat::TypeInfo* t : plat::Registry::All()) {
    if (!t->create) continue;
    std::unique_ptr<plat::Reflected> made = t->create();
    for (const plat::FieldInfo* f : t->AllFields()) {
      if (!f->numeric || f->limits.readOnly) continue;
      ++checked;
      try {
        plat::CheckFieldLimits(*f, f->write(*made, writer));
      } catch (const std::exception& e) {
        ADD_FAILURE() << t->name << "." << f->name << ": " << e.what();
      }
    }
  }
  EXPECT_GT(checked, 100u);
  EXPECT_EQ(w.ErrorCount(), 0);
}

}  // namespace
