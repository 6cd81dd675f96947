#pragma once
// Draws the world's gizmo lines (platform/render/gizmos.h) over the scene
// as seen by the main camera, in one draw call; a frame without lines
// costs none. Made only when gizmos are on.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/geometry.h"
#include "platform/gfx/renderer.h"

namespace plat {

class Camera;

// The lines as a line list (two indices a line), a colour per vertex.
OwnedGeometry BuildGizmoLines();

class GizmoOverlay {
 public:
  // Needs a current GL context (also when destroyed); adds itself to the
  // renderer's overlays.
  GizmoOverlay(Renderer& renderer, const std::string& shaderDir, bool gles = false);
  ~GizmoOverlay();
  GizmoOverlay(const GizmoOverlay&) = delete;
  GizmoOverlay& operator=(const GizmoOverlay&) = delete;

 private:
  void Draw(int width, int height);
  struct Gl;
  Renderer& renderer_;
  std::unique_ptr<Gl> gl_;
  std::shared_ptr<OwnedGeometry> lines_ = std::make_shared<OwnedGeometry>();
  std::uint64_t frame_ = 0;
  int overlay_ = 0;
};

}  // namespace plat
