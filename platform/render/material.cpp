/*
 * Builds materials in code; Clone copies color, texture and shader one by one, so a new field must
 * be added there too, or instances get its default.
 */
#include "platform/render/material.h"

#include "platform/core/type_builder.h"

namespace plat {

std::shared_ptr<Material> Material::Create(Vec4 color, std::string shader) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->shader = std::move(shader);
  return m;
}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->texture = texture;
  m->shader = shader;
  m->SetName(Name() + " (Instance)");
  return m;
}

PLAT_REGISTER(Material);

}  // namespace plat
