#pragma once
// A perspective camera. Screen points are in pixels from the bottom left of
// the screen; viewport points in [0, 1] over the camera's viewport rect; z of
// either is the distance in front of the camera in world units.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace plat {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  PLAT_COMPONENT(Camera, Component)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Vec4 rect{0, 0, 1, 1};  // viewport: x, y, width, height as screen fractions
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
  int depth = 0;  // draw order among cameras

  static void Declare(TypeBuilderFor<Camera> auto& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Range(1, 179)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Range(0.0001, 1e6)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Range(0.0001, 1e7)
        .Field("rect", &Camera::rect)
        .Range(0, 1)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Range(0, 1)
        .Field("depth", &Camera::depth)
        .Range(-1000, 1000);
  }
  void Awake() override;
  void OnDestroy() override;

  // The first active, enabled camera tagged "MainCamera", else the first
  // active, enabled camera; null when there is none.
  static Camera* Main();

  // Pixel rect of the viewport on the current screen.
  Vec4 PixelRect() const;
  float PixelWidth() const { return PixelRect().z; }
  float PixelHeight() const { return PixelRect().w; }
  float Aspect() const;

  // The ray from the near plane through a screen point (z ignored).
  Ray ScreenPointToRay(Vec3 screenPoint) const;
  Ray ViewportPointToRay(Vec3 viewportPoint) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;

  // For a backend: world to camera space (left-handed, +Z ahead; the
  // object's scale is ignored) and camera space to clip space (depth -1..1).
  Mat4 WorldToCameraMatrix() const;
  Mat4 ProjectionMatrix() const;
};

}  // namespace plat
