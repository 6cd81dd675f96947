#include "game/outcome/success_fail_colliders.h"

#include <algorithm>

#include "game/outcome/camera_stop_look_and_follow.h"
#include "game/racer/layers.h"
#include "game/racer/player_controller.h"
#include "game/racer/player_movement_controller.h"
#include "game/racer/success_fail.h"
#include "game/sound/sound_cues.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/loader.h"

namespace tulvane::brindle {

PLAT_REGISTER(SuccessFailColliders);
PLAT_REGISTER(SuccessColliders);
PLAT_REGISTER(FailColliders);

namespace {
constexpr const char* kConfettiTag = "ConfettiExplosion";
constexpr const char* kSplashTemplate = "templates/splash.json";
struct FallenRacers {
  std::vector<plat::Ref<plat::Object>> racers;
};
// Long enough for the splash's drops to fall back.
constexpr float kSplashSeconds = 2.5f;
}  // namespace

void SuccessFailColliders::Start() {
  FindUiManagement();
}

void SuccessFailColliders::FindUiManagement() {
  uiManagement = GetWorld().FindObjectOfType<UIManagement>();
}

void SuccessFailColliders::OpenFinishScreen() {
  if (UIManagement* ui = uiManagement.Get()) ui->OpenFinishScreen();
}

void SuccessFailColliders::OnTriggerEnter(plat::Collider& other) {
  if (other.Obj().CompareTag(Tags::Player)) OpenFinishScreen();
}

void SuccessColliders::Declare(plat::TypeBuilder<SuccessColliders>& t) {
  t.Field("someoneHasAlreadyReached", &SuccessColliders::someoneHasAlreadyReached)
      .Field("confetti", &SuccessColliders::confetti);
}

void SuccessColliders::Start() {
  SuccessFailColliders::Start();
  someoneHasAlreadyReached = false;
  confetti = GetWorld().FindWithTag(kConfettiTag);
}

void SuccessColliders::OnTriggerEnter(plat::Collider& other) {
  plat::Object& racer = other.Obj();
  bool isUser = racer.CompareTag(Tags::Player);
  if (!isUser && !racer.CompareTag(Tags::Opponent)) return;
  if (!racer.GetComponent<PlayerController>()) return;
  SuccessFail* sf = racer.GetComponent<SuccessFail>();
  if (!sf) return;
  // A falling racer passes through; a racer already counted here (its
  // collider left the volume and came back) keeps its result.
  GameState s = sf->State();
  if (s == GameState::Fail || s == GameState::Success || s == GameState::Lost) return;

  // From here on only the racer's own components move it.
  if (auto* rb = racer.GetComponent<plat::RigidBody>())
    rb->SetConstraints(plat::RigidBody::kFreezeAll);

  if (someoneHasAlreadyReached) {
    sf->SetState(GameState::Lost);
    if (isUser) PlayLevelResult(GetWorld(), false);
    return;
  }
  someoneHasAlreadyReached = true;
  sf->SetState(GameState::Success);
  if (!isUser) return;
  PlayLevelResult(GetWorld(), true);
  if (plat::Object* c = confetti.Get()) {
    // The effect travels with the user's racer, straight above its origin.
    c->Tf().SetParent(&racer.Tf(), true);
    c->Tf().SetLocalPosition({0, c->Tf().LocalPosition().y, 0});
  }
}

void FailColliders::Declare(plat::TypeBuilder<FailColliders>& t) {
  t.Field("waterSurfaceY", &FailColliders::waterSurfaceY)
      .Range(-1e6, 1e6)
      .Field("restDepth", &FailColliders::restDepth)
      .Range(0, 1000)
      .Field("removeDelay", &FailColliders::removeDelay)
      .Range(0, 3600)
      .Field("splashTemplate", &FailColliders::splashTemplate);
}

void FailColliders::Start() {
  SuccessFailColliders::Start();
  if (!splashTemplate) splashTemplate = plat::AssetDatabase::Load<plat::Template>(kSplashTemplate);
}

void FailColliders::OnTriggerEnter(plat::Collider& other) {
  plat::Object& racer = other.Obj();
  bool isOpponent = racer.CompareTag(Tags::Opponent);
  bool isUser = racer.CompareTag(Tags::Player);
  if (!isOpponent && !isUser) return;
  if (!FirstEntry(racer)) return;
  Splash(racer);
  ComeToRest(racer);
  StartRoutine(RemoveRoutine(&racer, isOpponent));
  if (isOpponent) return;
  // The user's racer in the water has failed, whatever it was doing (it may
  // slip off a bridge while still walking, or fall while jumping or lying
  // hit): otherwise the level-ending routine finds no result and the level
  // never ends. A result it already has stands.
  if (auto* sf = racer.GetComponent<SuccessFail>()) {
    GameState s = sf->State();
    if (s != GameState::Fail && s != GameState::Success && s != GameState::Lost)
      sf->SetState(GameState::Fail);
  }
  // The view stays above the water instead of diving after the racer.
  CameraStopLookAndFollow::StopAll(GetWorld());
  SuccessFailColliders::OnTriggerEnter(other);
}

bool FailColliders::FirstEntry(plat::Object& racer) {
  // Kept for the world: a racer falling where two zones meet enters both.
  auto& fallen = GetWorld().Local<FallenRacers>().racers;
  std::erase_if(fallen, [](const plat::Ref<plat::Object>& r) { return !r; });
  for (auto& r : fallen)
    if (r.Get() == &racer) return false;
  fallen.push_back(&racer);
  return true;
}

void FailColliders::Splash(plat::Object& racer) {
  plat::Vec3 at = racer.Tf().Position();
  at.y = waterSurfaceY;
  PlaySplash(GetWorld(), at);
  if (!splashTemplate) return;
  plat::Object* splash = plat::Instantiate(splashTemplate, at, plat::Identity());
  if (auto* ps = splash->GetComponent<plat::ParticleSystem>()) ps->Play();
  GetWorld().Destroy(splash, kSplashSeconds);
}

void FailColliders::ComeToRest(plat::Object& racer) {
  // It stops where it is, just under the surface, and nothing walks it on.
  if (auto* rb = racer.GetComponent<plat::RigidBody>()) {
    rb->SetUseGravity(false);
    rb->SetVelocity(plat::Vec3(0));
    rb->SetAngularVelocity(plat::Vec3(0));
    rb->SetConstraints(plat::RigidBody::kFreezeAll);
  }
  plat::Vec3 p = racer.Tf().Position();
  p.y = std::max(p.y, waterSurfaceY - restDepth);
  racer.Tf().SetPosition(p);
  if (auto* m = racer.GetComponent<PlayerMovementController>()) m->SetEnabled(false);
  if (auto* c = racer.GetComponent<PlayerController>()) c->SetEnabled(false);
}

plat::Routine FailColliders::RemoveRoutine(plat::Ref<plat::Object> racer, bool destroy) {
  co_await plat::WaitForSeconds{removeDelay};
  plat::Object* r = racer.Get();
  if (!r) co_return;
  if (destroy) {
    GetWorld().Destroy(r);
    co_return;
  }
  // The user's racer stays in the scene (the level's UI looks it up by its
  // tag), out of sight.
  for (auto* mr : r->GetComponentsInChildren<plat::MeshRenderer>(true)) mr->SetEnabled(false);
}

}  // namespace tulvane::brindle
