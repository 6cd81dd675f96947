/*
 * Registers the navigation mesh settings as an asset type and declares each field under a name
 * with its numeric range.
 */
#include "platform/navigation/navigation_settings.h"

#include "platform/core/type_builder.h"

namespace plat {

PLAT_REGISTER(NavMeshSettings);

// Each Range belongs to the Field just before it, so the pairs must stay together when a field is
// added or moved. The cell sizes start at 0.01 rather than 0 because building a voxel grid divides
// lengths by them. The ceiling of 6 for vertsPerPoly is the most corners a Detour polygon holds by
// default; 3 is a triangle.
void NavMeshSettings::Declare(TypeBuilder<NavMeshSettings>& t) {
  t.Field("cellSize", &NavMeshSettings::cellSize)
      .Range(0.01, 100)
      .Field("cellHeight", &NavMeshSettings::cellHeight)
      .Range(0.01, 100)
      .Field("agentHeight", &NavMeshSettings::agentHeight)
      .Range(0, 1000)
      .Field("agentRadius", &NavMeshSettings::agentRadius)
      .Range(0, 1000)
      .Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb)
      .Range(0, 1000)
      .Field("agentMaxSlope", &NavMeshSettings::agentMaxSlope)
      .Range(0, 90)
      .Field("regionMinSize", &NavMeshSettings::regionMinSize)
      .Range(0, 100000)
      .Field("regionMergeSize", &NavMeshSettings::regionMergeSize)
      .Range(0, 100000)
      .Field("edgeMaxLength", &NavMeshSettings::edgeMaxLength)
      .Range(0, 100000)
      .Field("edgeMaxError", &NavMeshSettings::edgeMaxError)
      .Range(0, 1000)
      .Field("vertsPerPoly", &NavMeshSettings::vertsPerPoly)
      .Range(3, 6)
      .Field("detailSampleDistance", &NavMeshSettings::detailSampleDistance)
      .Range(0, 1000)
      .Field("detailSampleMaxError", &NavMeshSettings::detailSampleMaxError)
      .Range(0, 1000)
      .Field("maxAgents", &NavMeshSettings::maxAgents)
      .Range(1, 1000)
      .Field("maxAgentRadius", &NavMeshSettings::maxAgentRadius)
      .Range(0, 1000)
      .Field("queryExtents", &NavMeshSettings::queryExtents)
      .Range(0, 1000);
}

}  // namespace plat
