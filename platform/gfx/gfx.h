#pragma once
// Drawing the render data: renderers (null, OpenGL), a desktop window and a
// headless context, framebuffer read-back to PNG, the UI and statistics
// overlays.

#include "platform/gfx/batcher.h"
#include "platform/gfx/egl_headless.h"
#include "platform/gfx/gl_renderer.h"
#include "platform/gfx/image.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sdl_window.h"
#include "platform/gfx/stats_overlay.h"
#include "platform/gfx/ui_overlay.h"
