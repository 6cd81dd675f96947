#pragma once
// How a state dump writes references: objects and components by path from
// their scene's roots, assets by path or, when made at run time, inline.
// Shared by the dump and the state hash.

#include <string>

#include "platform/core/asset.h"
#include "platform/core/object.h"

namespace plat {

std::string DumpPathOf(const Object* o);

class DumpWriter : public FieldWriter {
 public:
  explicit DumpWriter(const Scene* scene) : scene_(scene) {}
  Json WriteObject(const Object* o) override;
  Json WriteComponent(const Component* c) override;
  Json WriteAsset(const Asset* a) override;

 private:
  const Scene* scene_;
};

}  // namespace plat
