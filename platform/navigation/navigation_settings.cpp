#include "platform/navigation/navigation_settings.h"
#include "platform/core/type_builder.h"

namespace plat {

PLAT_REGISTER(NavMeshSettings);

void NavMeshSettings::Declare(TypeBuilder<NavMeshSettings>& t) {
  t.Field("cellSize", &NavMeshSettings::cellSize)
      .Field("cellHeight", &NavMeshSettings::cellHeight)
      .Field("agentHeight", &NavMeshSettings::agentHeight)
      .Field("agentRadius", &NavMeshSettings::agentRadius)
      .Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb)
      .Field("agentMaxSlope", &NavMeshSettings::agentMaxSlope)
      .Field("regionMinSize", &NavMeshSettings::regionMinSize)
      .Field("regionMergeSize", &NavMeshSettings::regionMergeSize)
      .Field("edgeMaxLength", &NavMeshSettings::edgeMaxLength)
      .Field("edgeMaxError", &NavMeshSettings::edgeMaxError)
      .Field("vertsPerPoly", &NavMeshSettings::vertsPerPoly)
      .Field("detailSampleDistance", &NavMeshSettings::detailSampleDistance)
      .Field("detailSampleMaxError", &NavMeshSettings::detailSampleMaxError)
      .Field("maxAgents", &NavMeshSettings::maxAgents)
      .Field("maxAgentRadius", &NavMeshSettings::maxAgentRadius)
      .Field("queryExtents", &NavMeshSettings::queryExtents);
}

}  // namespace plat
