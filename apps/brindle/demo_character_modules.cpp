// Components of the character-modules demo (assets/scenes/
// character_modules_demo.json): a runner assembled from the framework's
// modules, steered by the on-screen joystick, that jumps on an upward swipe
// and jumps for joy on a downward one; a glider steered by the drag itself
// through a steer controller; and the state of both in --summary.

#include <map>
#include <string>

#include "foundation/input/input_swipe_detector.h"
#include "foundation/input/kel_swipe_detector.h"
#include "framework/character/pav_character_animation_controller.h"
#include "framework/character/pav_character_controller.h"
#include "framework/character/pav_steer_controller.h"
#include "platform/app/summary.h"
#include "platform/core/world.h"
#include "platform/core/type_builder.h"

namespace brindle_app {
namespace {
using namespace plat;
using tulvane::hypercasual::character::IPavCharacterController;
using tulvane::hypercasual::character::PavSteerController;
using tulvane::input::KelSwipeData;
using tulvane::input::KelSwipeDirection;

// On the runner: swipes to animations, counted.
class DemoSwipeReactions : public Component {
  PLAT_COMPONENT(DemoSwipeReactions, Component)
 public:
  std::map<std::string, int> swipes;  // four-way, by direction
  int vectorSwipes = 0;
  Vec2 lastVector{0};

  void Start() override {
    if (auto* fourWay = GetWorld().FindObjectOfType<tulvane::input::KelSwipeDetector>())
      fourWay->OnSwipe.Add([this](const KelSwipeData& s) { OnFourWay(s); });
    if (auto* vector = GetWorld().FindObjectOfType<tulvane::KelSwipeDetector>())
      vector->OnSwipe.Add([this](Vec2 v, float) {
        ++vectorSwipes;
        lastVector = v;
      });
  }

 private:
  void OnFourWay(const KelSwipeData& s) {
    ++swipes[tulvane::input::ToString(s.Direction)];
    auto* character = dynamic_cast<IPavCharacterController*>(static_cast<Component*>(
        GetComponent<tulvane::hypercasual::character::PavCharacterController>()));
    auto* animation = character ? character->AnimationController() : nullptr;
    if (!animation) return;
    if (s.Direction == KelSwipeDirection::Up) animation->PlayJumpAnimation();
    if (s.Direction == KelSwipeDirection::Down) animation->PlayJoyfulJumpAnimation();
  }
};
PLAT_REGISTER(DemoSwipeReactions);

// On the glider: steers every frame; the drag's axis wins over the value 0.
class DemoSteerDriver : public Component {
  PLAT_COMPONENT(DemoSteerDriver, Component)
 public:
  void Update() override {
    if (auto* steer = GetComponent<PavSteerController>()) steer->Steer(0, 0);
  }
};
PLAT_REGISTER(DemoSteerDriver);

Json Placement(const Object& o) {
  Vec3 p = o.Tf().Position();
  return Json{{"x", p.x}, {"z", p.z}, {"yaw", o.Tf().EulerAnglesWorld().y}};
}

const bool kRegistered = [] {
  Summary::RegisterField("characterModulesDemo", []() -> Json {
    World* w = World::Current();
    auto* reactions = w ? w->FindObjectOfType<DemoSwipeReactions>() : nullptr;
    if (!reactions) return nullptr;
    Json j{{"errors", w->ErrorCount()},
           {"runner", Placement(reactions->Obj())},
           {"swipes", reactions->swipes},
           {"vectorSwipes", reactions->vectorSwipes}};
    if (auto* anim = reactions->Obj().GetComponentInChildren<Animator>()) {
      j["runner"]["moveSpeed"] = anim->GetFloat("MoveSpeed");
      j["runner"]["state"] = anim->CurrentStateName();
    }
    if (auto* glider = w->FindObjectOfType<DemoSteerDriver>())
      j["glider"] = Placement(glider->Obj());
    return j;
  });
  return true;
}();

}  // namespace
}  // namespace brindle_app
