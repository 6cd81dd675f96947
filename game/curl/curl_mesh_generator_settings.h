#pragma once
// The shared tunables of every curl: band size, ring spacing, winding speed
// and the spiral's growth. One file, read by every curl; never changed at run
// time.

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace tulvane::brindle {

class CurlMeshGeneratorSettings : public plat::Asset {
  PLAT_ASSET(CurlMeshGeneratorSettings, plat::Asset)
 public:
  static void Declare(plat::TypeBuilder<CurlMeshGeneratorSettings>& t);

  // Added once to a curl's local Euler angles (degrees) when it starts.
  virtual plat::Vec3 StartingEulerAngles() const { return startingEulerAngles; }
  // Band size: width along the curl's local X, thickness radial.
  virtual float Width() const { return width; }
  virtual float Thickness() const { return thickness; }
  // Editor visualisation only.
  virtual bool IsVertexGizmosVisible() const { return isVertexGizmosVisible; }
  // Angular spacing of the rings, degrees.
  virtual float AngleBetweenSegments() const { return angleBetweenSegments; }
  // Winding speed, degrees per second.
  virtual float ThetaChangeSpeed() const { return thetaChangeSpeed; }
  // Radius growth per degree of winding.
  virtual float RadiusDividedByTheta() const { return radiusDividedByTheta; }
  // Winding axis, used as weights of Euler angles.
  virtual plat::Vec3 RotationAxis() const { return rotationAxis; }
  // Radius at angle 0.
  virtual float RadiusOffset() const { return radiusOffset; }
  virtual float UVMultiplierY() const { return uvMultiplierY; }
  // Unwinding speed as a fraction of the winding speed.
  virtual float UnrollSpeedRatio() const { return unrollSpeedRatio; }

 protected:
  plat::Vec3 startingEulerAngles{0};
  float width = 0;
  float thickness = 0;
  bool isVertexGizmosVisible = true;
  float angleBetweenSegments = 15;
  float thetaChangeSpeed = 360;
  // 1/1800: the radius grows 0.2 per full turn.
  float radiusDividedByTheta = 0.00055555557f;
  plat::Vec3 rotationAxis{-1, 0, 0};
  float radiusOffset = 0.2f;
  float uvMultiplierY = 1;
  float unrollSpeedRatio = 0.9f;
};

}  // namespace tulvane::brindle
