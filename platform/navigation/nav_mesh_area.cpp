#include "platform/navigation/nav_mesh_area.h"
#include "platform/core/type_builder.h"

namespace plat {

PLAT_REGISTER(NavMeshArea);

void NavMeshArea::Declare(TypeBuilder<NavMeshArea>& t) {
  t.Field("center", &NavMeshArea::center).Field("size", &NavMeshArea::size);
}

}  // namespace plat
