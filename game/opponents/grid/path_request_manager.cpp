/*
 * Passes path requests to the Pathfinding on the same object and queues the results until Update
 * delivers them. Awake registers the manager with its world, which is where the static RequestPath
 * looks it up, so a request made before that throws.
 */
#include "game/opponents/grid/path_request_manager.h"

#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace tulvane::brindle {
namespace {
struct Instance {
  plat::Ref<PathRequestManager> manager;
};
}  // namespace

PLAT_REGISTER(PathRequestManager);

void PathRequestManager::Awake() {
  GetWorld().Local<Instance>().manager = this;
  pathfinding_ = Obj().GetComponent<Pathfinding>();
}

void PathRequestManager::OnDestroy() {
  auto& instance = GetWorld().Local<Instance>();
  // A manager that woke later has replaced this one in the world's slot, and its entry must
  // survive.
  if (instance.manager.Get() == this) instance.manager = nullptr;
}

void PathRequestManager::RequestPath(plat::World& world, PathRequest request) {
  PathRequestManager* m = world.Local<Instance>().manager.Get();
  if (!m) throw plat::MissingReferenceError("PathRequestManager: none in the scene");
  if (!m->pathfinding_)
    throw plat::MissingReferenceError("PathRequestManager: no Pathfinding beside it");
  // The search calls back before FindPath returns, so the raw pointer is not kept beyond this
  // call.
  m->pathfinding_->FindPath(request,
                            [m](PathResult r) { m->FinishedProcessingPath(std::move(r)); });
}

void PathRequestManager::FinishedProcessingPath(PathResult result) {
  std::lock_guard lock(mutex_);
  results_.push_back(std::move(result));
}

void PathRequestManager::Update() {
  std::deque<PathResult> taken;
  {
    std::lock_guard lock(mutex_);
    taken.swap(results_);
  }
  // Callbacks run outside the lock: one may request again.
  for (PathResult& r : taken)
    if (r.callback) r.callback(r.path, r.success);
}

}  // namespace tulvane::brindle
