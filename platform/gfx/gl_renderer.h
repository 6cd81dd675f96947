#pragma once
// The OpenGL 3.3 core backend (through libepoxy). Needs a current context:
// a window's (sdl_window.h) or a headless one (egl_headless.h). Shaders come
// from `shaderDir` (assets/shaders) and stay within what GLSL ES 300 also
// accepts; `gles` picks the version line. A frame is a few draws per
// camera: the batcher's chunks (batcher.h) and large meshes, opaque first,
// the sky where nothing covers it, then the merged effects (effect_batch.h).

#include <memory>
#include <string>

#include "platform/gfx/renderer.h"

namespace plat {

// Throws std::runtime_error when a shader does not compile or link.
std::unique_ptr<Renderer> CreateGlRenderer(const std::string& shaderDir, bool gles = false);

}  // namespace plat
