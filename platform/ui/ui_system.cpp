/*
 * Routes the primary pointer to buttons, joysticks and scroll lists, then advances the lists.
 * PreUpdate picks its targets at the press, feeds them while the pointer is held and lets go of
 * them at the release; the refs and the press point carry that gesture from frame to frame.
 * LateUpdate builds draw data if a drawer exists.
 */
#include "platform/ui/ui_system.h"

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/scroll_snap.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_tree.h"

namespace plat {

namespace {
// Pixels the pointer moves before a press inside a scroll list becomes a
// drag of the list (and no longer a click).
constexpr float kDragThreshold = 10;

// An enabled scroll list counts even without a graphic, so a drag can start in the gaps between
// its panels.
bool TakesPointer(const Object& o) {
  for (auto& c : o.Components()) {
    if (c->IsDestroyed() || !c->Enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
    if (dynamic_cast<const ScrollSnap*>(c.get())) return true;
  }
  return false;
}

// Starts at the object itself, so a press on a button's label finds the button above it.
template <class T>
T* InParents(Object* o) {
  for (; o; o = o->Tf().Parent() ? &o->Tf().Parent()->Obj() : nullptr)
    if (T* t = o->GetComponent<T>(); t && t->Enabled()) return t;
  return nullptr;
}
}  // namespace

// Defined here, where UiDrawer is a complete type, as the unique_ptr member needs.
UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

UiSystem& Ui() {
  return World::Get().RequireSystem<UiSystem>();
}

// Unlike Ui(), creates nothing: without a world or a UI system the answer is false.
bool UiSystem::IsPointerOverUi() {
  World* w = World::Current();
  UiSystem* s = w ? w->GetSystem<UiSystem>() : nullptr;
  return s && s->PointerOverUi();
}

UiHit UiSystem::HitTest(Vec2 p) const {
  UiHit hit;
  WalkScreenUi(World::Get(), [&](const UiNode& n) {
    if (n.worldSpace || !n.blocksRaycasts) return;
    if (!n.rect.Contains(p) || !n.clip.Contains(p)) return;
    if (!TakesPointer(*n.object)) return;
    // Nodes come bottom first, so the last match is the top-most. A non-interactable element still
    // covers those below it.
    hit = {n.object, n.interactable};
  });
  return hit;
}

void UiSystem::PreUpdate() {
  Vec2 p = Input::PointerPosition();
  UiHit hit = HitTest(p);
  pointerOverUi_ = hit.object != nullptr;

  if (Input::PointerDown()) {
    pressAt_ = p;
    scrollDragging_ = false;
    pressed_ = hit.object ? InParents<Button>(hit.object) : nullptr;
    Joystick* stick = hit.object && hit.interactable ? InParents<Joystick>(hit.object) : nullptr;
    stick_ = stick;
    if (stick) stick->BeginDrag(p);
    scroll_ = hit.object && hit.interactable ? InParents<ScrollSnap>(hit.object) : nullptr;
  } else if (Input::PointerHeld()) {
    if (Joystick* s = stick_.Get()) s->Drag(p);
    if (ScrollSnap* s = scroll_.Get()) {
      // Up to 10 pixels the press can still be a click. Beyond that the button is dropped, and the
      // drag begins at the press point so the first pixels count too.
      if (!scrollDragging_ && glm::distance(p, pressAt_) > kDragThreshold) {
        scrollDragging_ = true;
        pressed_ = nullptr;
        s->BeginDrag(pressAt_);
      }
      if (scrollDragging_) s->Drag(p);
    }
  }
  // Not an else branch, so a press and release within one frame still click.
  if (Input::PointerReleased()) {
    if (Joystick* s = stick_.Get()) s->EndDrag();
    if (ScrollSnap* s = scroll_.Get(); s && scrollDragging_) s->EndDrag();
    Button* down = pressed_.Get();
    Button* up = hit.object ? InParents<Button>(hit.object) : nullptr;
    // Cleared before the click runs, so its handlers find no gesture in progress.
    stick_ = nullptr;
    scroll_ = nullptr;
    pressed_ = nullptr;
    scrollDragging_ = false;
    if (down && down == up && hit.interactable) {
      World::Get().SafeCall(down, "Button.onClick", [&] { down->Click(); });
    }
  }

  float dt = Time::UnscaledDeltaTime();
  // Runs after the pointer handling, so each list steps with this frame's drag state.
  for (ScrollSnap* s : World::Get().FindObjectsOfType<ScrollSnap>())
    if (s->IsActiveAndEnabled()) s->Step(dt);
}

void UiSystem::LateUpdate() {
  if (drawer_) drawer_->Build(World::Get(), Time::UnscaledDeltaTime());
}

// Turning drawing off destroys the drawer, along with its draw data and texture resolver.
void UiSystem::SetDrawing(bool on) {
  if (on && !drawer_) drawer_ = std::make_unique<UiDrawer>();
  if (!on) drawer_.reset();
}

ImDrawData* UiSystem::DrawData() const {
  return drawer_ ? drawer_->DrawData() : nullptr;
}

}  // namespace plat
