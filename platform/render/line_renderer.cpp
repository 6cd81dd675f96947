/*
 * Stores the points of a line and turns them into a strip mesh. Each renderer is listed in
 * RenderData from Awake to OnDestroy, and SetPosition and GetPosition go through CheckIndex, which
 * throws before the array is touched. BakeMesh brings the points to world space and leaves the
 * geometry to BuildStrip.
 */
#include "platform/render/line_renderer.h"

#include <string>

#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera.h"
#include "platform/render/render_data.h"
#include "platform/render/strip.h"

namespace plat {
namespace {
void CheckIndex(int i, int n) {
  if (i < 0 || i >= n)
    throw Error("line point " + std::to_string(i) + " out of range of " + std::to_string(n));
}
}  // namespace

void LineRenderer::Awake() {
  RenderData::Add(RenderData::Get().lines_, this);
}
void LineRenderer::OnDestroy() {
  RenderData::Remove(RenderData::Get().lines_, this);
}

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) throw Error("line point count " + std::to_string(count) + " is negative");
  positions.resize(static_cast<std::size_t>(count), Vec3(0));
}

void LineRenderer::SetPosition(int i, Vec3 p) {
  CheckIndex(i, PositionCount());
  positions[static_cast<std::size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
  CheckIndex(i, PositionCount());
  return positions[static_cast<std::size_t>(i)];
}

Vec3 LineRenderer::WorldPosition(int i) const {
  Vec3 p = GetPosition(i);
  return useWorldSpace ? p : Tf().TransformPoint(p);
}

void LineRenderer::BakeMesh(Mesh& mesh, const Camera* camera, bool useTransform) const {
  std::vector<Vec3> pts;
  for (int i = 0; i < PositionCount(); ++i) pts.push_back(WorldPosition(i));
  StripSettings s;
  // Without a camera the viewer keeps the StripSettings default.
  if (camera) s.viewer = camera->Tf().Position();
  float sw = startWidth, ew = endWidth;
  // The widths are captured by value, so the callback does not depend on this object.
  s.width = [sw, ew](std::size_t i, std::size_t n) { return StripWidth(sw, ew, i, n); };
  // The points are in world space here, so a mesh in the object's own space needs the inverse
  // transform.
  if (!useTransform) s.toMeshSpace = Tf().WorldToLocal();
  BuildStrip(pts, s, mesh);
}

PLAT_REGISTER(LineRenderer);

}  // namespace plat
