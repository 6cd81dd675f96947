#include "game/trail/box_collider_path.h"

#include "game/racer/layers.h"
#include "game/racer/player_controller.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"

namespace tulvane::brindle {

PLAT_REGISTER(BoxColliderPath);

void BoxColliderPath::Declare(plat::TypeBuilder<BoxColliderPath>& t) {
  t.Field("boxColliderObjects", &BoxColliderPath::boxColliderObjects)
      .Field("boxSpawnInterval", &BoxColliderPath::boxSpawnInterval)
      .Range(0.001, 1000)
      .Field("boxColliderWorldSpaceYPos", &BoxColliderPath::boxColliderWorldSpaceYPos)
      .Range(-1e6, 1e6)
      .Field("boxColliderCenter", &BoxColliderPath::boxColliderCenter)
      .Range(-1e6, 1e6)
      .Field("boxColliderSize", &BoxColliderPath::boxColliderSize)
      .Range(0, 1e6)
      .Field("rotationTarget", &BoxColliderPath::rotationTarget)
      .Field("itemsParent", &BoxColliderPath::itemsParent)
      .Property("isRunning", &BoxColliderPath::IsRunning, &BoxColliderPath::SetIsRunning);
  t.Method("SpawnBox", &BoxColliderPath::SpawnBox);
}

void BoxColliderPath::Update() {
  if (!isRunning_) {
    wasRunning_ = false;
    return;
  }
  bool bridgeStarts = !wasRunning_;
  wasRunning_ = true;
  if (boxColliderObjects.empty()) {
    // Asked every frame until the first box exists; the engine runs a call
    // with no delay before this component's next frame, so it comes once.
    Invoke("SpawnBox", 0);
    return;
  }
  if (IsInvoking("SpawnBox")) return;
  // Every bridge gets its first box at once, as the level's first does: a
  // racer left an interval without floor over a gap drops below the road
  // and may not come up at the far edge.
  Invoke("SpawnBox", bridgeStarts ? 0.0f : boxSpawnInterval);
}

void BoxColliderPath::SpawnBox() {
  plat::World& w = GetWorld();
  if (!itemsParent) {
    auto* racer = GetComponentInParent<PlayerController>(true);
    if (!racer) throw plat::MissingReferenceError("BoxColliderPath on '" + Obj().Path() + "' is not under a racer");
    itemsParent = w.CreateObject(racer->Obj().Name() + "-BoxColliders");
  }
  plat::Object* box = w.CreateObject("Box Collider");
  auto* col = box->AddComponent<plat::BoxCollider>();
  col->SetCenter(boxColliderCenter);
  col->SetSize(boxColliderSize);
  box->Tf().SetParent(&itemsParent->Tf(), true);
  if (rotationTarget) box->Tf().SetRotation(rotationTarget->Tf().Rotation());
  box->SetLayer(Layers::BoxCollider);
  plat::Vec3 p = Tf().Position();
  box->Tf().SetPosition({p.x, boxColliderWorldSpaceYPos, p.z});
  boxColliderObjects.emplace_back(box);
}

}  // namespace tulvane::brindle
