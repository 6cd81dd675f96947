/*
 * Walks each loaded scene from its roots down and turns it into JSON text laid out like a scene
 * file. DumpState calls DumpScene per scene, and DumpObject recurses through the children,
 * skipping destroyed objects and components. Field values come from each field's own write
 * function, which hands references back to the DumpWriter made for that scene. Objects are built
 * as ordered JSON, so their keys come out in the order they are set here.
 */
#include "platform/scene/dump.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/asset.h"
#include "platform/scene/dump_writer.h"

namespace plat {

// The path a reference uses: names from the scene root, "[n]" for the n-th
// later sibling of the same name, as the loader numbers them.
std::string DumpPathOf(const Object* o) {
  const Transform* parent = o->Tf().Parent();
  // Counts the live siblings of the same name that come before this object. With children A, B, A
  // the last one gets index 1 and the path ends in "A[1]", while the first stays plain "A".
  // Destroyed siblings are left out of the dump, so counting them would shift the numbers the
  // loader assigns on reading.
  int index = 0;
  if (parent) {
    for (Transform* c : parent->Children()) {
      if (&c->Obj() == o) break;
      if (!c->Obj().IsDestroyed() && c->Obj().Name() == o->Name()) ++index;
    }
  } else if (o->GetScene()) {
    for (Object* r : o->GetScene()->Roots()) {
      if (r == o) break;
      if (!r->IsDestroyed() && r->Name() == o->Name()) ++index;
    }
  }
  std::string self = index == 0 ? o->Name() : o->Name() + "[" + std::to_string(index) + "]";
  return parent ? DumpPathOf(&parent->Obj()) + "/" + self : self;
}

Json DumpWriter::WriteObject(const Object* o) {
  if (!o || !IsAlive(o)) return nullptr;
  Json j = {{"object", DumpPathOf(o)}};
  // The scene is named only when it differs from the one being dumped, because a path alone is
  // relative to that scene's roots.
  if (o->GetScene() != scene_ && o->GetScene()) j["scene"] = o->GetScene()->Name();
  return j;
}

Json DumpWriter::WriteComponent(const Component* c) {
  if (!c || !IsAlive(c)) return nullptr;
  Json j = {{"component", DumpPathOf(&c->Obj())}, {"type", c->Type().name}};
  if (c->Obj().GetScene() != scene_ && c->Obj().GetScene()) j["scene"] = c->Obj().GetScene()->Name();
  return j;
}

Json DumpWriter::WriteAsset(const Asset* a) {
  if (!a) return nullptr;
  if (a->Path().empty()) {
    // Made at run time: written inline when its kind has a file form.
    Json file = AssetDatabase::WriteInline(*a, *this);
    // Without a file form only the asset's name can be kept.
    if (file.is_null()) return Json{{"unsaved", a->Name()}};
    return Json{{"inline", std::move(file)}};
  }
  return a->Path();
}

namespace {

using OJson = nlohmann::ordered_json;

OJson Vec(Vec3 v) { return OJson::array({v.x, v.y, v.z}); }

OJson DumpObject(const Object& o, DumpWriter& w) {
  OJson j = OJson::object();
  j["name"] = o.Name();
  j["tag"] = o.Tag();
  j["layer"] = o.Layer();
  j["active"] = o.ActiveSelf();
  Quat q = o.Tf().LocalRotation();
  j["transform"] = {{"position", Vec(o.Tf().LocalPosition())},
                    {"rotation", OJson::array({q.x, q.y, q.z, q.w})},
                    {"scale", Vec(o.Tf().LocalScale())}};
  OJson comps = OJson::array();
  for (auto& c : o.Components()) {
    if (c->IsDestroyed()) continue;
    OJson cj = OJson::object();
    cj["type"] = c->Type().name;
    cj["enabled"] = c->Enabled();
    // The write function returns Json, not the ordered type, so each value goes through text to
    // convert it.
    OJson fields = OJson::object();
    // A read-only field is state of its own, not something a file may set.
    for (const FieldInfo* f : c->Type().AllFields())
      if (!f->limits.readOnly) fields[f->name] = OJson::parse(f->write(*c, w).dump());
    cj["fields"] = std::move(fields);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  OJson children = OJson::array();
  for (Transform* c : o.Tf().Children())
    if (!c->Obj().IsDestroyed()) children.push_back(DumpObject(c->Obj(), w));
  j["children"] = std::move(children);
  return j;
}

OJson DumpScene(const Scene& s) {
  DumpWriter w(&s);
  OJson j = OJson::object();
  j["scene"] = s.Name();
  OJson objs = OJson::array();
  for (Object* r : s.Roots())
    if (!r->IsDestroyed()) objs.push_back(DumpObject(*r, w));
  j["objects"] = std::move(objs);
  return j;
}

}  // namespace

std::string DumpState(const World& world, int indent) {
  auto scenes = world.LoadedScenes();
  // Exactly one scene gives a bare scene file; none gives an empty "scenes" array.
  if (scenes.size() == 1) return DumpScene(*scenes[0]).dump(indent) + "\n";
  OJson all = OJson::object();
  all["scenes"] = OJson::array();
  for (Scene* s : scenes) all["scenes"].push_back(DumpScene(*s));
  return all.dump(indent) + "\n";
}

void WriteStateDump(const World& world, const std::string& path) {
  // Binary mode keeps line ends as "\n" on every platform, so equal states give equal bytes.
  std::ofstream out(path, std::ios::binary);
  if (!out) throw Error("cannot write the state dump to '" + path + "'");
  out << DumpState(world);
  out.flush();  // a full disk shows only when the buffer goes out
  if (!out) throw Error("cannot write the state dump to '" + path + "'");
}

}  // namespace plat
