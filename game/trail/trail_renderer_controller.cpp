/*
 * Creates a trail object on demand and moves it along with the racer. Run and RunAt both go
 * through CheckHasInstance, which instantiates the template once and then does nothing until Stop
 * clears hasInstance. Trails from successive runs gather under one parent object, created at the
 * first run if none is set.
 */
#include "game/trail/trail_renderer_controller.h"

#include "game/racer/environment.h"
#include "game/trail/vector3_ext.h"
#include "platform/core/type_builder.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/loader.h"

namespace tulvane::brindle {

namespace {
// Numbers the parents of controllers that have no owner, per world.
struct TrailParentCount {
  // Without an owner, the first parent is named "0-Trails" under the default prefix, the next
  // "1-Trails".
  int next = 0;
};
}  // namespace

PLAT_REGISTER(TrailRendererController);

void TrailRendererController::Declare(plat::TypeBuilder<TrailRendererController>& t) {
  t.Field("offsetY", &TrailRendererController::offsetY)
      .Range(-1e6, 1e6)
      .Field("trailTemplate", &TrailRendererController::trailTemplate)
      .Field("trailStartPoint", &TrailRendererController::trailStartPoint)
      .Field("trailItemsParent", &TrailRendererController::trailItemsParent)
      .Field("hasInstance", &TrailRendererController::hasInstance)
      .Field("trailObject", &TrailRendererController::trailObject)
      .Field("trailMaterial", &TrailRendererController::trailMaterial)
      .Field("trailItemsParentPrefixName", &TrailRendererController::trailItemsParentPrefixName)
      .Field("owner", &TrailRendererController::owner);
}

void TrailRendererController::Start() {
  // Replaces a material set in the scene; with no Environment found, that one stays.
  if (auto* env = GetWorld().FindObjectOfType<Environment>()) trailMaterial = env->DestructibleTerrainMaterial();
}

void TrailRendererController::Run() { RunAt(Vector3Ext::IncreasePositionY(Tf().Position(), offsetY)); }

void TrailRendererController::RunAt(plat::Vec3 position) {
  CheckHasInstance();
  if (plat::Object* t = trailObject.Get()) t->Tf().SetPosition(position);
}

// Lets go of the trail without destroying it, and keeps trailItemsParent for the next run.
void TrailRendererController::Stop() {
  hasInstance = false;
  trailObject.Reset();
}

void TrailRendererController::CheckHasInstance() {
  // The flag decides, not trailObject: if that reference empties during a run, no new trail is
  // made before Stop.
  if (hasInstance) return;
  if (!trailTemplate)
    throw plat::MissingReferenceError("TrailRendererController on '" + Obj().Path() + "' has no trailTemplate");
  if (!trailItemsParent) {
    std::string name =
        owner ? owner->Name() : std::to_string(GetWorld().Local<TrailParentCount>().next++);
    trailItemsParent = GetWorld().CreateObject(name + "-" + trailItemsParentPrefixName);
  }
  plat::Vec3 start = trailStartPoint ? trailStartPoint->Tf().Position() : Tf().Position();
  plat::InstantiateOptions opt;
  opt.parent = &trailItemsParent->Tf();
  opt.placeInWorld = true;
  opt.keepTemplateRotation = true;
  opt.position = start;
  plat::Object* instance = plat::Instantiate(*trailTemplate, opt);
  trailObject = instance;
  if (auto* trail = instance->GetComponentInChildren<plat::TrailRenderer>()) {
    trail->SetSharedMaterial(trailMaterial);
    // Records the start as a point of the strip before RunAt moves the object to the requested
    // position.
    trail->AddPosition(start);
  }
  // Set last, so an exception on the way here leaves the next run free to try again.
  hasInstance = true;
}

}  // namespace tulvane::brindle
