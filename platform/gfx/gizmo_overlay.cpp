/*
 * Draws the collected gizmo lines on top of the scene through an overlay callback registered with
 * the renderer. Each Draw rebuilds the whole line list, moves it into the one geometry object kept
 * for the overlay's lifetime, uploads it and draws it with the main camera's matrices. Without a
 * main camera or any lines it returns before touching GL.
 */
#include "platform/gfx/gizmo_overlay.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/gl_geometry_cache.h"
#include "platform/gfx/gl_program.h"
#include "platform/render/camera.h"
#include "platform/render/gizmos.h"

namespace plat {

OwnedGeometry BuildGizmoLines() {
  OwnedGeometry g;
  for (const GizmoLine& l : Gizmos::Collect()) {
    auto base = static_cast<std::uint32_t>(g.positions.size());
    g.positions.push_back(l.from);
    g.positions.push_back(l.to);
    g.colors.push_back(l.color);
    g.colors.push_back(l.color);
    // Lines share no vertices: the second line has base 2 and adds indices 2 and 3.
    g.indices.push_back(base);
    g.indices.push_back(base + 1);
  }
  g.MarkAllDirty();
  return g;
}

struct GizmoOverlay::Gl {
  GlProgram program;
  GlGeometryCache cache;
};

GizmoOverlay::GizmoOverlay(Renderer& renderer, const std::string& shaderDir, bool gles)
    : renderer_(renderer), gl_(std::make_unique<Gl>()) {
  gl_->program.Load(shaderDir, "mesh.vert", "unlit.frag", gles);
  overlay_ = renderer_.AddOverlay([this](int w, int h) { Draw(w, h); });
}

GizmoOverlay::~GizmoOverlay() {
  // The callback holds `this`, so it must be gone before the members it uses are released.
  renderer_.RemoveOverlay(overlay_);
  gl_->program.Release();
}

void GizmoOverlay::Draw(int width, int height) {
  Camera* cam = Camera::Main();
  if (!cam) return;
  OwnedGeometry lines = BuildGizmoLines();
  if (lines.indices.empty()) return;
  // A freshly built list has the same version each time, so the count continues from the previous
  // one; otherwise the cache would take the new lines for those already uploaded.
  lines.version = lines_->version + 1;
  *lines_ = std::move(lines);
  std::size_t uploaded = 0;
  GpuGeometry& gpu = gl_->cache.Upload(ViewOf(lines_), ++frame_, uploaded);
  GlProgram& p = gl_->program;
  // The camera's viewport in this framebuffer, as the scene was drawn.
  Vec4 r{cam->rect.x * width, cam->rect.y * height, std::max(1.0f, cam->rect.z * width),
         std::max(1.0f, cam->rect.w * height)};
  float aspect = r.z / r.w;
  Mat4 proj = glm::perspectiveLH_NO(cam->fieldOfView * kDeg2Rad, aspect, cam->nearClipPlane,
                                    cam->farClipPlane);
  Mat4 viewProjection = proj * cam->WorldToCameraMatrix();
  glViewport(static_cast<int>(r.x), static_cast<int>(r.y), std::max(1, static_cast<int>(r.z)),
             std::max(1, static_cast<int>(r.w)));
  DrawUnlitOverlay(p, gpu.vao, static_cast<GLsizei>(gpu.indexCount), viewProjection, GL_LINES);
  // Gives the full framebuffer back to whatever draws next.
  glViewport(0, 0, width, height);
  renderer_.CountOverlayDraws(1, 0);
}

}  // namespace plat
