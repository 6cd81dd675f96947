#include "platform/core/registry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    // A quaternion of no length is no rotation: every point it turns is NaN.
    if (!(glm::length(q) > 1e-6f)) throw FieldError("a quaternion of length 0 is no rotation");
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
  return FormatNumber(v);
}
void CheckNumber(const FieldLimits& l, const Json& v) {
  if (!v.is_number()) return;  // the wrong form is the reader's to report
  double x = v.get<double>();
  // A float field written back holds its edge as the nearest float, which can
  // lie a hair outside a decimal bound (0.01 reads back as 0.0099999998): a
  // fraction counts as on the edge when it is the same float.
  const auto sameFloat = [&](double bound) {
    return v.is_number_float() && static_cast<float>(x) == static_cast<float>(bound);
  };
  if ((l.min && x < *l.min && !sameFloat(*l.min)) || (l.max && x > *l.max && !sameFloat(*l.max)))
    throw FieldError(Number(x) + " is outside the range [" + (l.min ? Number(*l.min) : "-inf") + ", " +
                     (l.max ? Number(*l.max) : "inf") + "]");
}
}  // namespace

std::string FormatNumber(double v) {
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  // Plain decimals where they stay short (1280000, 0.0001), powers of ten
  // beyond (1e+30, 1e-30); either way the shortest that reads back.
  const double a = std::fabs(v);
  const bool plain = a == 0 || (a >= 1e-5 && a < 1e16);
  char buf[400];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  // The browser's libc++ has no float to_chars: the fewest %g digits that
  // read back (the same digits; %g picks the form by its own rule).
  (void)plain;
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
#else
  auto r = std::to_chars(buf, buf + sizeof buf, v, plain ? std::chars_format::fixed : std::chars_format::scientific);
  return std::string(buf, r.ptr);
#endif
}

void BuildBudget::Spend(std::string_view what, double amount, double budget) {
  auto it = spent_.find(what);
  if (it == spent_.end()) it = spent_.emplace(std::string(what), 0.0).first;
  double before = it->second;
  it->second += amount;
  if (!(it->second <= budget)) {
    std::string m = "would create " + FormatNumber(amount) + " " + std::string(what);
    if (before > 0) m += " (" + FormatNumber(it->second) + " with the rest of the file)";
    throw FieldError(m + ", beyond the budget of " + FormatNumber(budget));
  }
}

double BuildBudget::Spent(std::string_view what) const {
  auto it = spent_.find(what);
  return it == spent_.end() ? 0.0 : it->second;
}

void RunTypeChecks(const TypeInfo& type, const Reflected& self, BuildBudget& budget) {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = &type; t; t = t->base) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& check : (*it)->checks) check(self, budget);
}

void CheckFieldLimits(const FieldInfo& field, const Json& value) {
  const FieldLimits& l = field.limits;
  if (l.readOnly) throw FieldError("read-only: files may not set it");
  if (!l.min && !l.max) return;
  // Lists of lists are held number by number too, without recursion on the
  // file's nesting.
  std::vector<const Json*> todo{&value};
  while (!todo.empty()) {
    const Json* v = todo.back();
    todo.pop_back();
    if (v->is_array()) {
      for (auto it = v->rbegin(); it != v->rend(); ++it) todo.push_back(&*it);
    } else {
      CheckNumber(l, *v);
    }
  }
}

}  // namespace plat
