/*
 * Keeps a list of timed world-space points, oldest first, and bakes it into a strip. Record drops
 * expired points from the front and adds the object's position at the back; BakeMesh only reads
 * the list.
 */
#include "platform/render/trail_renderer.h"

#include <cmath>
#include <string>

#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/render_data.h"
#include "platform/render/strip.h"

namespace plat {

void TrailRenderer::Awake() {
  RenderData::Add(RenderData::Get().trails_, this);
}
void TrailRenderer::OnDestroy() {
  RenderData::Remove(RenderData::Get().trails_, this);
}

void TrailRenderer::AddPosition(Vec3 p) {
  points_.push_back({p, Time::Now()});
}

Vec3 TrailRenderer::GetPosition(int i) const {
  if (i < 0 || i >= PositionCount())
    throw Error("trail point " + std::to_string(i) + " out of range of " +
                std::to_string(PositionCount()));
  return points_[static_cast<std::size_t>(i)].position;
}

void TrailRenderer::Record() {
  double now = Time::Now();
  // Points are in time order, so the count can stop at the first one young enough.
  if (std::isfinite(time)) {
    std::size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].time > time) ++expired;
    points_.erase(points_.begin(), points_.begin() + static_cast<long>(expired));
  }
  // Tested after the expiry, so a trail that no longer emits still fades away.
  if (!emitting) return;
  Vec3 p = Tf().Position();
  if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance)
    AddPosition(p);
}

void TrailRenderer::BakeMesh(Mesh& mesh, const Camera* camera, bool useTransform) const {
  std::vector<Vec3> pts;
  pts.reserve(points_.size());
  for (const Point& p : points_) pts.push_back(p.position);
  StripSettings s;
  if (camera) s.viewer = camera->Tf().Position();
  // With startWidth 1 and endWidth 0, three points get widths 0, 0.5 and 1.
  float sw = startWidth, ew = endWidth;
  // Points are kept oldest first; the newest is drawn startWidth wide.
  s.width = [sw, ew](std::size_t i, std::size_t n) { return StripWidth(ew, sw, i, n); };
  // The strip is built in world space, where the points and the camera are, and only its finished
  // vertices are carried over.
  if (!useTransform) s.toMeshSpace = Tf().WorldToLocal();
  BuildStrip(pts, s, mesh);
}

PLAT_REGISTER(TrailRenderer);

}  // namespace plat
