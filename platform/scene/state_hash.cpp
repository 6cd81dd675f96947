#include "platform/scene/state_hash.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/hash.h"
#include "platform/core/registry.h"
#include "platform/scene/dump_writer.h"

namespace plat {
namespace {

// References as the dump writes them; run-time assets by their content hash
// where their kind has one, instead of their whole inline form.
class HashWriter : public DumpWriter {
 public:
  using DumpWriter::DumpWriter;
  Json WriteAsset(const Asset* a) override {
    if (a && a->Path().empty()) {
      if (const AssetContentHash* h = AssetDatabase::FindContentHash(a->Type()))
        return Json{{"inline", a->Type().name}, {"name", a->Name()}, {"hash", (*h)(*a)}};
    }
    return DumpWriter::WriteAsset(a);
  }
};

void HashObject(const Object& o, HashWriter& w, StateHasher& h) {
  h.Text(o.Name()).Text(o.Tag()).Value(o.Layer()).Value(o.ActiveSelf());
  h.Value(o.Tf().LocalPosition()).Value(o.Tf().LocalRotation()).Value(o.Tf().LocalScale());
  for (auto& c : o.Components()) {
    if (c->IsDestroyed()) continue;
    h.Text(c->Type().name).Value(c->Enabled());
    for (const FieldInfo* f : c->Type().AllFields()) h.Text(f->name).Text(f->write(*c, w).dump());
  }
  for (Transform* c : o.Tf().Children())
    if (!c->Obj().IsDestroyed()) HashObject(c->Obj(), w, h);
  h.Value(std::uint8_t{0});  // end of the children
}

}  // namespace

std::uint64_t StateHash(const World& world) {
  StateHasher h;
  for (Scene* s : world.LoadedScenes()) {
    HashWriter w(s);
    h.Text(s->Name());
    for (Object* r : s->Roots())
      if (!r->IsDestroyed()) HashObject(*r, w, h);
    h.Value(std::uint8_t{1});  // end of the scene
  }
  return h.Get();
}

std::string HashHex(std::uint64_t hash) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

}  // namespace plat
