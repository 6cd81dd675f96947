#pragma once
// Surface look of a renderer: a colour, an optional texture and the name of
// the shader a backend draws it with. Files:
//   {"asset":"Material","fields":{"color":[r,g,b,a],"texture":"","shader":"lit"}}

#include <memory>
#include <string>

#include "platform/core/asset.h"

namespace plat {

class Material : public Asset {
  PLAT_ASSET(Material, Asset)
 public:
  Vec4 color{1, 1, 1, 1};
  std::string texture;  // asset path of an image, or empty
  std::string shader = "lit";

  static void Declare(TypeBuilderFor<Material> auto& t) {
    t.Field("color", &Material::color)
        .Range(0, 10)
        .Field("texture", &Material::texture)
        .Field("shader", &Material::shader);
  }
  static std::shared_ptr<Material> Create(Vec4 color = {1, 1, 1, 1}, std::string shader = "lit");
  // A copy with " (Instance)" added to the name, made in code.
  std::shared_ptr<Material> Clone() const;
};

}  // namespace plat
