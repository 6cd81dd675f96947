#pragma once
// Runs the UI of a world each frame, headless: hit-tests the primary
// pointer against the elements that take it, sends clicks to buttons, drags
// to joysticks and scroll lists, and settles the lists. Before the frame
// updates, so game code sees this frame's "pointer over UI" and clicked
// buttons have already run. The raw pointer state is left as it is: game
// components still read every press. Drawing (ui_draw.h) is optional.

#include <memory>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"

struct ImDrawData;

namespace plat {

class Button;
class Joystick;
class ScrollSnap;
class UiDrawer;

// A hit: the element taking the pointer at a point, top-most first.
struct UiHit {
  Object* object = nullptr;
  bool interactable = true;
};

class UiSystem : public System {
 public:
  UiSystem();
  ~UiSystem() override;
  int Order() const override { return 1000; }  // after the cameras in the late hook
  void PreUpdate() override;
  void LateUpdate() override;

  // The top-most element that takes the pointer at a screen point.
  UiHit HitTest(Vec2 screenPoint) const;
  // Whether the primary pointer is over such an element this frame.
  bool PointerOverUi() const { return pointerOverUi_; }
  static bool IsPointerOverUi();

  // Builds ImGui draw data of the visible UI each frame (in the late hook).
  void SetDrawing(bool on);
  bool Drawing() const { return drawer_ != nullptr; }
  UiDrawer* Drawer() const { return drawer_.get(); }
  // The last frame's draw data; null when drawing is off.
  ImDrawData* DrawData() const;

 private:
  bool pointerOverUi_ = false;
  Ref<Button> pressed_;
  Ref<Joystick> stick_;
  Ref<ScrollSnap> scroll_;
  Vec2 pressAt_{0};
  bool scrollDragging_ = false;
  std::unique_ptr<UiDrawer> drawer_;
};

// The world's UI system, made on first use.
UiSystem& Ui();

}  // namespace plat
