#pragma once
// A world with a screen, a canvas and helpers to place elements and drive
// the primary pointer frame by frame.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/screen/screen.h"
#include "platform/ui/ui.h"

namespace ui_test {

class UiWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    plat::Screen::SetSize(540, 960);
    canvasObject_ = world_.CreateObject("Canvas");
    canvas_ = canvasObject_->AddComponent<plat::Canvas>();
  }

  // An element under `parent` (the canvas when null), `size` canvas units,
  // its centre at `pos` from the parent's centre.
  plat::Object* Element(const std::string& name, plat::Vec2 pos, plat::Vec2 size,
                        plat::Object* parent = nullptr) {
    plat::Object* o = world_.CreateObject(name, &(parent ? parent : canvasObject_)->Tf());
    auto* rt = o->AddComponent<plat::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }
  plat::Button* MakeButton(const std::string& name, plat::Vec2 pos, plat::Vec2 size, int& clicks,
                           plat::Object* parent = nullptr) {
    plat::Object* o = Element(name, pos, size, parent);
    o->AddComponent<plat::Image>();
    auto* b = o->AddComponent<plat::Button>();
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      plat::Input::BeginFrame(kFrame);
      world_.Tick(kFrame);
    }
  }
  // Screen pixels of a canvas point given from the screen centre.
  plat::Vec2 At(plat::Vec2 fromCentre) const {
    return plat::Vec2(plat::Screen::Width(), plat::Screen::Height()) * 0.5f +
           fromCentre * canvas_->ScaleFactor();
  }
  void Tap(plat::Vec2 screen) {
    plat::Input::Raw().PointerDown(screen);
    Frame();
    plat::Input::Raw().PointerUp(screen);
    Frame();
  }

  plat::World world_;
  plat::Object* canvasObject_ = nullptr;
  plat::Canvas* canvas_ = nullptr;
};

}  // namespace ui_test
