// The target-controllers demo (assets/scenes/target_controllers_demo.json):
// three walkers among waypoints, each asking its own controller where to go:
// a random one, a sequential one, and a weaving one that approaches a
// collectable and moves it to another waypoint when it gets there.
// --summary lists each walker's targets reached and distance walked.

#include <cmath>
#include <string>
#include <vector>

#include "foundation/ai/kel_move_target_without_notice_ai_target_controller_base.h"
#include "foundation/ai/kel_random_ai_target_controller.h"
#include "platform/anim/animator.h"
#include "platform/app/summary.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/core/type_builder.h"

namespace brindle_app {
namespace {
using namespace plat;
using tulvane::ai::IKelAITargetController;
using tulvane::ai::KelAITargetPoint;
using tulvane::ai::KelMoveTargetWithoutNoticeAITargetControllerBase;

// Weaves towards the collectable set in the scene.
class DemoWeavingTargetController : public KelMoveTargetWithoutNoticeAITargetControllerBase {
  PLAT_COMPONENT(DemoWeavingTargetController, KelMoveTargetWithoutNoticeAITargetControllerBase)
 public:
  Ref<Object> collectable;
  static void Declare(TypeBuilder<DemoWeavingTargetController>& t) {
    t.Field("collectable", &DemoWeavingTargetController::collectable);
  }

 protected:
  // Hands out the collectable's own transform, not a stored position, so each call sees where
  // DemoTargetFollower last moved it. With no collectable set the base class gets null.
  Transform* GetCurrentTarget() override { return collectable ? &collectable->Tf() : nullptr; }
};
PLAT_REGISTER(DemoWeavingTargetController);

// Walks its object in a straight line to whatever position the controller on the same object
// currently gives. The controller picks the targets; this class only decides when one counts as
// reached and then asks for the next.
class DemoTargetFollower : public Component {
  PLAT_COMPONENT(DemoTargetFollower, Component)
 public:
  float speed = 3;
  float stoppingDistance = 0.6f;
  // The weaving walker's collectable, moved to another waypoint once reached.
  Ref<Object> collectable;
  static void Declare(TypeBuilder<DemoTargetFollower>& t) {
    t.Field("speed", &DemoTargetFollower::speed)
        .Field("stoppingDistance", &DemoTargetFollower::stoppingDistance)
        .Field("collectable", &DemoTargetFollower::collectable);
  }

  int reached = 0;
  float walked = 0;
  // Frames in which a weaving controller reported deflecting; stays 0 for the other controllers,
  // because the cast in Update gives null for them.
  int deflectingFrames = 0;
  std::string kind;

  void Start() override {
    controller_ = GetComponent<IKelAITargetController>();
    if (!controller_) return;
    // The interface is not itself a Component, so the type name kept for the summary is reached by
    // a cast across to it.
    kind = dynamic_cast<Component*>(controller_)->Type().name;
    // The controller is given this walker's transform before it is first asked for a target.
    controller_->Initialize(&Tf());
    controller_->GoToNext();
    if (auto* anim = GetComponentInChildren<Animator>()) anim->SetFloat("MoveSpeed", 1.2f);
  }

  void Update() override {
    if (!controller_) return;
    if (auto* weaving =
            dynamic_cast<KelMoveTargetWithoutNoticeAITargetControllerBase*>(controller_))
      deflectingFrames += weaving->IsDeflecting() ? 1 : 0;
    // Arrival is tested before moving, so the frame that reaches a target takes no step and adds
    // nothing to walked. The collectable moves before GoToNext, so the next choice is made with it
    // in its new place.
    if (controller_->IsReachedToTargetPosition(stoppingDistance)) {
      ++reached;
      if (collectable) MoveCollectable();
      controller_->GoToNext();
      return;
    }
    Vec3 to = controller_->TargetPosition() - Tf().Position();
    // Only the horizontal part counts: the walker keeps its height and does not tilt towards a
    // higher or lower target.
    to.y = 0;
    float distance = glm::length(to);
    // Below this length the division for the direction would blow up or give NaN.
    if (distance < 1e-4f) return;
    // The step is capped at the remaining distance, so a long frame cannot overshoot. At speed 3
    // and a 0.02 s frame the step is 0.06, but with 0.04 left it is 0.04.
    float step = std::fmin(distance, speed * Time::DeltaTime());
    Tf().SetForward(to / distance);
    Tf().Translate(to / distance * step, Space::kWorld);
    walked += step;
  }

 private:
  void MoveCollectable() {
    std::vector<KelAITargetPoint*> points = GetWorld().FindObjectsOfType<KelAITargetPoint>();
    if (points.empty()) return;
    Vec3 here = collectable->Tf().Position();
    // Another waypoint than the one it stood on.
    for (int tries = 0; tries < 8; ++tries) {
      Vec3 p = points[static_cast<std::size_t>(Random::Range(0, static_cast<int>(points.size())))]
                   ->Tf()
                   .Position();
      // A waypoint within 1 unit counts as the one it stands on. From (2, 0.5, 3), a waypoint at
      // (2, 0, 3) is 0.5 away and is drawn again; one at (5, 0, 3) is taken and the collectable
      // lands at (5, 0.5, 3), its height kept. After eight failed draws it stays put, so a scene
      // with a single waypoint cannot loop forever.
      if (glm::distance(p, here) > 1) {
        collectable->Tf().SetPosition({p.x, here.y, p.z});
        return;
      }
    }
  }
  IKelAITargetController* controller_ = nullptr;
};
PLAT_REGISTER(DemoTargetFollower);

// The initialiser runs for its side effect: it registers the summary field during static
// initialisation, and the inner lambda runs only when the summary asks for the field.
const bool kRegistered = [] {
  Summary::RegisterField("targetControllersDemo", []() -> Json {
    World* w = World::Current();
    std::vector<DemoTargetFollower*> followers =
        w ? w->FindObjectsOfType<DemoTargetFollower>() : std::vector<DemoTargetFollower*>{};
    // A scene without followers yields null. Past this line w cannot be null, since without a
    // world the list is empty.
    if (followers.empty()) return nullptr;
    Json list = Json::array();
    for (DemoTargetFollower* f : followers) {
      Vec3 p = f->Tf().Position();
      list.push_back({{"name", f->Obj().Name()},
                      {"controller", f->kind},
                      {"reached", f->reached},
                      {"walked", f->walked},
                      {"deflectingFrames", f->deflectingFrames},
                      {"x", p.x},
                      {"z", p.z}});
    }
    return Json{{"errors", w->ErrorCount()}, {"walkers", list}};
  });
  return true;
}();

}  // namespace
}  // namespace brindle_app
