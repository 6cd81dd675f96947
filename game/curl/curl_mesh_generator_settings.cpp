#include "game/curl/curl_mesh_generator_settings.h"

#include "platform/core/type_builder.h"

namespace tulvane::brindle {

namespace {
// Rings a curl may grow by in a second of winding (the shipped settings grow
// 24): each is a ring of vertices, and a frame adds every ring it passed.
constexpr double kMaxRingsPerSecond = 1000;
}  // namespace

void CurlMeshGeneratorSettings::Declare(plat::TypeBuilder<CurlMeshGeneratorSettings>& t) {
  using S = CurlMeshGeneratorSettings;
  t.Field("startingEulerAngles", &S::startingEulerAngles)
      .Range(-360, 360)
      .Field("width", &S::width)
      .Range(0, 100)
      .Field("thickness", &S::thickness)
      .Range(0, 100)
      .Field("isVertexGizmosVisible", &S::isVertexGizmosVisible)
      .Field("angleBetweenSegments", &S::angleBetweenSegments)
      .Range(0.1, 360)
      .Field("thetaChangeSpeed", &S::thetaChangeSpeed)
      .Range(0, 36000)
      .Field("radiusDividedByTheta", &S::radiusDividedByTheta)
      .Range(-1, 1)
      .Field("rotationAxis", &S::rotationAxis)
      .Range(-1, 1)
      .Field("radiusOffset", &S::radiusOffset)
      .Range(0, 100)
      .Field("uvMultiplierY", &S::uvMultiplierY)
      .Range(-1000, 1000)
      .Field("unrollSpeedRatio", &S::unrollSpeedRatio)
      .Range(0, 100)
      .Check([](const S& s, plat::BuildBudget& budget) {
        budget.Spend(
            "curl rings a second",
            static_cast<double>(s.thetaChangeSpeed) / static_cast<double>(s.angleBetweenSegments),
            kMaxRingsPerSecond);
      });
}

PLAT_REGISTER(CurlMeshGeneratorSettings);

}  // namespace tulvane::brindle
