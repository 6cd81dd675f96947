#pragma once
// The mesh an object shows; its renderer draws it.

#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace plat {

class MeshFilter : public Component {
  PLAT_COMPONENT(MeshFilter, Component)
 public:
  std::shared_ptr<Mesh> mesh;

  static void Declare(TypeBuilderFor<MeshFilter> auto& t) { t.Field("mesh", &MeshFilter::mesh); }
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }
};

}  // namespace plat
