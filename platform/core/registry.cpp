#include "platform/core/registry.h"

#include <algorithm>
#include <sstream>

#include "platform/core/fields_json.h"

namespace plat {
namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
  static std::map<std::string, const TypeInfo*, std::less<>> types;
  return types;
}
}  // namespace

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

bool Registry::Register(const TypeInfo& t) {
  Types()[t.name] = &t;
  return true;
}

const TypeInfo* Registry::Find(std::string_view name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [k, v] : Types()) out.push_back(v);
  return out;
}

}  // namespace plat

namespace plat {

void ReadRotation(Quat& v, const Json& j) {
  if (j.is_array() && j.size() == 4) {
    Vec4 q;
    VecTraits<4>::Read(q, j);
    v = Quat(q.w, q.x, q.y, q.z);
    return;
  }
  if (!j.is_array() || j.size() != 3)
    throw FieldError(std::string("expected Euler angles [x, y, z] or a quaternion [x, y, z, w], got ") + j.type_name());
  Vec3 e;
  VecTraits<3>::Read(e, j);
  v = Euler(e);
}

Json WriteRotation(const Quat& v) { return Json::array({v.x, v.y, v.z, v.w}); }

}  // namespace plat

namespace plat {
namespace {
std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
void CheckNumber(const FieldLimits& l, const Json& v) {
  if (!v.is_number()) return;  // the wrong form is the reader's to report
  double x = v.get<double>();
  if ((l.min && x < *l.min) || (l.max && x > *l.max))
    throw FieldError(Number(x) + " is outside the range [" + (l.min ? Number(*l.min) : "-inf") + ", " +
                     (l.max ? Number(*l.max) : "inf") + "]");
}
}  // namespace

void CheckFieldLimits(const FieldInfo& field, const Json& value) {
  const FieldLimits& l = field.limits;
  if (l.readOnly) throw FieldError("read-only: files may not set it");
  if (!l.min && !l.max) return;
  if (value.is_array()) {
    for (const Json& v : value) CheckNumber(l, v);
  } else {
    CheckNumber(l, value);
  }
}

}  // namespace plat
