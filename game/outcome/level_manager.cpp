/*
 * Looks up the objects with a given tag and hands the same material to the renderer of each. Awake
 * does this once for the ground, so an object tagged later keeps its own material.
 */
#include "game/outcome/level_manager.h"

#include "game/racer/layers.h"
#include "platform/core/error.h"
#include "platform/render/mesh_renderer.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(LevelSettings);
PLAT_REGISTER(LevelManager);

void LevelManager::Awake() {
  if (!settings)
    throw plat::MissingReferenceError("LevelManager on '" + Obj().Path() + "' has no settings");
  ChangeMaterialOffAllChilds(settings->GroundMaterial(), Tags::Ground);
}

void LevelManager::ChangeMaterialOffAllChilds(const std::shared_ptr<plat::Material>& material,
                                              std::string_view tag) {
  if (tag == Tags::Untagged) return;
  for (plat::Object* o : GetWorld().FindObjectsWithTag(tag)) {
    auto* renderer = o->GetComponent<plat::MeshRenderer>();
    // A tagged object without a renderer stops the loop, and the objects before it have already
    // been repainted.
    if (!renderer)
      throw plat::MissingReferenceError("'" + o->Path() +
                                        "' is tagged Ground but has no mesh renderer");
    renderer->SetSharedMaterial(material);
  }
}

}  // namespace tulvane::brindle
