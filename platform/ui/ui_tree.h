#pragma once
// The visible UI in drawing order: world-space labels first (they belong to
// the 3D scene), then each root canvas by sorting order (scene order among
// equals), each depth first, parents before children. Later is on top.

#include <functional>

#include "platform/core/world.h"
#include "platform/ui/screen_rect.h"

namespace plat {

struct UiNode {
  Object* object = nullptr;
  ScreenRect rect;
  Vec2 pixelScale{1};
  // Scroll lists clip what is inside them.
  ScreenRect clip;
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool worldSpace = false;
};

void WalkUi(const World& world, const std::function<void(const UiNode&)>& visit);
// The same without world-space labels, which never take the pointer.
void WalkScreenUi(const World& world, const std::function<void(const UiNode&)>& visit);

}  // namespace plat
