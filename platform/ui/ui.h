#pragma once
// The retained UI: canvases, rect transforms, groups, buttons, labels,
// images, joystick, scroll-snap list, world-space labels, and the system
// that hit-tests and draws them.

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/joystick.h"
#include "platform/ui/panel_visibility.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_snap.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/world_space_label.h"
