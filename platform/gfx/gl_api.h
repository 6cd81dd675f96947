#pragma once
// The OpenGL entry points: libepoxy on the desktop (OpenGL 3.3 core), the
// OpenGL ES 3 headers in the browser, where emscripten maps them to WebGL2.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
