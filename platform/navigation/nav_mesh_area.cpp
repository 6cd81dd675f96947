/*
 * Declares the box's centre and size as fields with their ranges, and registers the component
 * type.
 */
#include "platform/navigation/nav_mesh_area.h"

#include "platform/core/type_builder.h"

namespace plat {

PLAT_REGISTER(NavMeshArea);

void NavMeshArea::Declare(TypeBuilder<NavMeshArea>& t) {
  t.Field("center", &NavMeshArea::center)
      .Range(-1e6, 1e6)
      .Field("size", &NavMeshArea::size)
      .Range(0, 10700);
}

}  // namespace plat
