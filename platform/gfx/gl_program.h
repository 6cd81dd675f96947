#pragma once
// A linked GLSL program from two files of assets/shaders, with the uniform
// locations the renderer and the overlays set (-1 where a shader has none).
// Needs a current context.

#include "platform/gfx/gl_api.h"

#include <string>

#include "platform/core/math.h"

namespace plat {

struct GlProgram {
  GLuint id = 0;
  GLint model = -1, viewProjection = -1, normalMatrix = -1, color = -1, lightDirection = -1,
        lightColor = -1, skyColor = -1, cameraPosition = -1, time = -1, inverseViewProjection = -1,
        zenith = -1, horizon = -1;

  // Prepends the version line for GLSL 330 core or (`gles`) ES 300. Throws
  // std::runtime_error when a file cannot be read or the program does not
  // compile or link.
  void Load(const std::string& dir, const std::string& vert, const std::string& frag, bool gles);
  void Release();
};

// Draws an overlay's world- or screen-space geometry (colour per vertex) with
// an unlit program: no depth test, culling, blending or scissor, an identity
// model matrix and white tint. The caller sets the viewport.
void DrawUnlitOverlay(const GlProgram& p, GLuint vao, GLsizei indexCount, const Mat4& viewProjection,
                      GLenum mode);

}  // namespace plat
