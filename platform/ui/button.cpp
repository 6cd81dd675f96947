/*
 * Connects a button click to component methods named in scene data and to listeners added in code.
 * Reading resolves each action to a component and checks that its type declares the method, so a
 * bad binding throws FieldError at load and not at the click. At run time Click checks that the
 * button responds, raises the world-wide event, and then has onClick run the bound actions
 * followed by the listeners.
 */
#include "platform/ui/button.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/ui/canvas_group.h"

namespace plat {

PLAT_REGISTER(Button);

void FieldTraits<UiAction>::Read(UiAction& v, const Json& j, FieldReader& r) {
  if (!j.is_object() || !j.contains("method") || !j["method"].is_string() || !j.contains("target"))
    throw FieldError(
        "expected an action {\"target\": component reference, \"method\": name}, got " + j.dump());
  v.method = j["method"].get<std::string>();
  const Json& t = j["target"];
  if (t.is_null()) throw FieldError("action '" + v.method + "' has no target");
  if (t.is_object() && t.contains("type")) {
    if (!t["type"].is_string())
      throw FieldError("\"type\" of a component reference must be a string");
    const TypeInfo* type = Registry::Find(t["type"].get<std::string>());
    if (!type) throw FieldError("unknown component type '" + t["type"].get<std::string>() + "'");
    v.target = r.ResolveComponent(t, *type);
  } else {
    Json asObject = t;
    // Renames the key to the one passed to the object lookup: {"component": "UI"} becomes
    // {"object": "UI"}. Other forms of target go through unchanged.
    if (t.is_object() && t.contains("component")) asObject = Json{{"object", t["component"]}};
    Object* o = r.ResolveObject(asObject);
    v.target = nullptr;
    for (auto& c : o->Components()) {
      // Takes the first live component that declares the method, so component order decides when
      // several do.
      if (!c->IsDestroyed() && c->Type().FindMethod(v.method)) {
        v.target = c.get();
        break;
      }
    }
    if (!v.target)
      throw FieldError("object '" + o->Path() + "' has no component with a method '" + v.method +
                       "'");
  }
  // Matters for a target with an explicit type; the search above has already tested the method.
  if (!v.target->Type().FindMethod(v.method))
    throw FieldError("'" + v.target->Type().name + "' has no method '" + v.method + "'");
}

Json FieldTraits<UiAction>::Write(const UiAction& v, FieldWriter& w) {
  return Json{{"target", w.WriteComponent(v.target.Get())}, {"method", v.method}};
}

void ButtonClickedEvent::Invoke() const {
  // Copied: an action may rebind the button.
  std::vector<UiAction> actions = persistent;
  for (const UiAction& a : actions) {
    Component* c = a.target.Get();
    // A target that no longer resolves is skipped silently, and the remaining actions still run.
    if (!c) continue;
    if (!c->CallMethod(a.method))
      Log::Warning("button action: '" + c->Type().name + "' has no method '" + a.method + "'");
  }
  listeners_.Invoke();
}

void Button::Declare(TypeBuilder<Button>& t) {
  // Exposing onClick as a property over the action list keeps the listeners added in code out of
  // the scene data; setting it leaves them in place.
  t.Field("interactable", &Button::interactable)
      .Field("disabledTint", &Button::disabledTint)
      .Range(0, 1)
      .Property("onClick", &Button::GetActions, &Button::SetActions);
}

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && GroupStateOf(Obj()).interactable;
}

namespace {
struct ButtonClicks {
  Event<Button&> any;
};
}  // namespace

Event<Button&>& Button::AnyClicked(World& world) { return world.Local<ButtonClicks>().any; }

void Button::Click() {
  if (!IsInteractable()) return;
  AnyClicked(GetWorld()).Invoke(*this);
  onClick.Invoke();
}

}  // namespace plat
