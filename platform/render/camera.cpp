/*
 * Keeps cameras listed for Main to search and converts points between world, viewport and screen
 * space. Viewport x and y run from 0 to 1 across the camera's pixel rectangle, while z carries the
 * depth along its forward axis. The screen conversions go through the viewport ones, with
 * PixelRect as the shared link. The field of view is vertical, and Aspect scales x to match.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/render/render_data.h"
#include "platform/screen/screen.h"

namespace plat {

void Camera::Awake() {
  RenderData::Add(RenderData::Get().cameras_, this);
}
void Camera::OnDestroy() {
  RenderData::Remove(RenderData::Get().cameras_, this);
}

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : RenderData::Get().Cameras()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->Obj().CompareTag("MainCamera")) return c;
    // Kept as the fallback for when no active camera carries the tag.
    if (!first) first = c;
  }
  return first;
}

Vec4 Camera::PixelRect() const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  // A rect of (0.5, 0, 0.5, 1) on an 800 by 600 screen gives (400, 0, 400, 600).
  return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::Aspect() const {
  Vec4 p = PixelRect();
  return p.w > 0 ? p.z / p.w : 1.0f;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  Vec4 p = PixelRect();
  return {(s.x - p.x) / p.z, (s.y - p.y) / p.w, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  Vec4 p = PixelRect();
  return {p.x + v.x * p.z, p.y + v.y * p.w, v.z};
}

Ray Camera::ViewportPointToRay(Vec3 v) const {
  float tanHalf = std::tan(0.5f * fieldOfView * kDeg2Rad);
  Vec3 local((2 * v.x - 1) * tanHalf * Aspect(), (2 * v.y - 1) * tanHalf, 1);
  Quat q = Tf().Rotation();
  Ray r;
  // local has z = 1, so scaling it by nearClipPlane starts the ray on the near plane; a normalised
  // vector would fall short off-centre.
  r.origin = Tf().Position() + q * (local * nearClipPlane);
  r.direction = glm::normalize(q * local);
  return r;
}

Ray Camera::ScreenPointToRay(Vec3 s) const {
  return ViewportPointToRay(ScreenToViewportPoint(s));
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 local = glm::inverse(Tf().Rotation()) * (world - Tf().Position());
  float tanHalf = std::tan(0.5f * fieldOfView * kDeg2Rad);
  // Depth 0 would divide by zero below, so the viewport centre is returned instead.
  if (local.z == 0) return {0.5f, 0.5f, 0};
  return {0.5f + 0.5f * local.x / (local.z * tanHalf * Aspect()),
          0.5f + 0.5f * local.y / (local.z * tanHalf), local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  float tanHalf = std::tan(0.5f * fieldOfView * kDeg2Rad);
  Vec3 local((2 * v.x - 1) * tanHalf * Aspect() * v.z, (2 * v.y - 1) * tanHalf * v.z, v.z);
  return Tf().Position() + Tf().Rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Mat4 Camera::WorldToCameraMatrix() const {
  Mat4 m = glm::mat4_cast(Tf().Rotation());
  m[3] = Vec4(Tf().Position(), 1);
  return glm::inverse(m);
}

Mat4 Camera::ProjectionMatrix() const {
  // Left-handed with clip depth from -1 to 1, matching the +z forward of the conversions above.
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, Aspect(), nearClipPlane, farClipPlane);
}

PLAT_REGISTER(Camera);

}  // namespace plat
