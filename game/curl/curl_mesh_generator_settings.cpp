#include "game/curl/curl_mesh_generator_settings.h"

#include "platform/core/type_builder.h"

namespace tulvane::brindle {

void CurlMeshGeneratorSettings::Declare(plat::TypeBuilder<CurlMeshGeneratorSettings>& t) {
  using S = CurlMeshGeneratorSettings;
  t.Field("startingEulerAngles", &S::startingEulerAngles)
      .Field("width", &S::width)
      .Field("thickness", &S::thickness)
      .Field("isVertexGizmosVisible", &S::isVertexGizmosVisible)
      .Field("angleBetweenSegments", &S::angleBetweenSegments)
      .Field("thetaChangeSpeed", &S::thetaChangeSpeed)
      .Field("radiusDividedByTheta", &S::radiusDividedByTheta)
      .Field("rotationAxis", &S::rotationAxis)
      .Field("radiusOffset", &S::radiusOffset)
      .Field("uvMultiplierY", &S::uvMultiplierY)
      .Field("unrollSpeedRatio", &S::unrollSpeedRatio);
}

PLAT_REGISTER(CurlMeshGeneratorSettings);

}  // namespace tulvane::brindle
