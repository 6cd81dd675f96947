/*
 * Builds shader programs from source files and draws overlays with them. Load reads and compiles
 * both stages, links them and then looks up the uniform locations, throwing with the driver's log
 * if a stage or the link fails. A program has no destructor, so its holder must call Release while
 * the context is current. DrawUnlitOverlay sets the GL state it needs and does not restore it.
 */
#include "platform/gfx/gl_program.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace plat {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read shader " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// On failure the shader is deleted before the throw, so the caller only has to clean up what it
// made itself.
GLuint Compile(GLenum type, const std::string& source, const std::string& name) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error("shader " + name + ": " + log);
  }
  return s;
}

}  // namespace

void GlProgram::Load(const std::string& dir, const std::string& vert, const std::string& frag,
                     bool gles) {
  // GLSL wants the version line before any other code, so it is put in front of the file's text,
  // which must not carry its own.
  std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                            : "#version 330 core\n";
  GLuint vs = Compile(GL_VERTEX_SHADER, header + ReadFile(dir + "/" + vert), vert);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, header + ReadFile(dir + "/" + frag), frag);
  } catch (...) {
    // The vertex shader is already compiled and would leak if the fragment stage threw.
    glDeleteShader(vs);
    throw;
  }
  id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  // Attribute bindings take effect at link time, so this has to come before glLinkProgram.
  glBindAttribLocation(id, 0, "aPosition");
  glLinkProgram(id);
  // Attached shaders are only marked for deletion and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    Release();
    throw std::runtime_error("program " + vert + "+" + frag + ": " + log);
  }
  // A name the program does not use gives -1, which glUniform calls ignore, so one list serves all
  // shaders.
  auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
  model = u("uModel");
  viewProjection = u("uViewProjection");
  normalMatrix = u("uNormalMatrix");
  color = u("uColor");
  lightDirection = u("uLightDirection");
  lightColor = u("uLightColor");
  skyColor = u("uSkyColor");
  cameraPosition = u("uCameraPosition");
  time = u("uTime");
  inverseViewProjection = u("uInverseViewProjection");
  zenith = u("uZenithColor");
  horizon = u("uHorizonColor");
}

void GlProgram::Release() {
  if (id) glDeleteProgram(id);
  // Zeroing the id makes a second Release harmless.
  id = 0;
}

void DrawUnlitOverlay(const GlProgram& p, GLuint vao, GLsizei indexCount, const Mat4& viewProjection,
                      GLenum mode) {
  Mat4 identity(1);
  glm::mat3 normal(1);
  Vec4 white(1);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(p.id);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, &identity[0][0]);
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normal[0][0]);
  glUniform4fv(p.color, 1, &white[0]);
  glBindVertexArray(vao);
  // The null pointer is an offset of 0 into the index buffer recorded in the vertex array.
  glDrawElements(mode, indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

}  // namespace plat
