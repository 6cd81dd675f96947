/*
 * Drives one racer's plow, curl and bridge, and the fight with thrown curls. Each frame Update
 * gathers a snapshot in Sense, has it turned into a set of action bits, and applies those bits in
 * a fixed order. Start must have run before that, as it finds the racer's parts and supplies a
 * curl if there is none. A thrown curl leaves the racer and is replaced at once; when it strikes
 * another racer, that racer's OnCollisionEnter and BeHitBy handle the hit, and OnFallFlatEnded
 * later puts the racer back in the race or fails it.
 */
#include "game/racer/player_controller.h"

#include <cmath>

#include "game/curl/curl_mesh_generator.h"
#include "game/outcome/ui_management.h"
#include "game/racer/environment.h"
#include "game/racer/layer_detector.h"
#include "game/racer/player_character_animation_controller.h"
#include "game/racer/player_movement_controller.h"
#include "game/racer/racer_frame.h"
#include "game/racer/success_fail.h"
#include "game/scraping/circle_scrappers.h"
#include "game/trail/box_collider_path.h"
#include "game/trail/trail_renderer_controller.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/loader.h"
#include "platform/tween/tween.h"

namespace tulvane::brindle {

PLAT_REGISTER(PlayerController);

// The range 0 to 31 fits a layer index, one per bit of a 32-bit mask. The angle stays within 0 to
// 180 because the cosine falls steadily there, which the comparison in DetectOpponentInFront
// relies on.
void PlayerController::Declare(plat::TypeBuilder<PlayerController>& t) {
  t.Field("isCurlEnabled", &PlayerController::isCurlEnabled)
      .Field("curlMeshGeneratorTemplate", &PlayerController::curlMeshGeneratorTemplate)
      .Field("curlMountPoint", &PlayerController::curlMountPoint)
      .Field("plow", &PlayerController::plow)
      .Field("plowHandle", &PlayerController::plowHandle)
      .Field("trailLayerDetector", &PlayerController::trailLayerDetector)
      .Field("jumpLayerDetector", &PlayerController::jumpLayerDetector)
      .Field("plowCopy", &PlayerController::plowCopy)
      .Field("isCurlThrowable", &PlayerController::isCurlThrowable)
      .Field("throwCurlSpeedYZ", &PlayerController::throwCurlSpeedYZ)
      .Range(-1000, 1000)
      .Field("rollThrowLayer", &PlayerController::rollThrowLayer)
      .Range(0, 31)
      .Field("throwRollOpponentDetectionAngle", &PlayerController::throwRollOpponentDetectionAngle)
      .Range(0, 180)
      .Field("autoAim", &PlayerController::autoAim)
      .Field("isInitialized", &PlayerController::isInitialized)
      .Field("timeToOpenFinishScreenOnFellInWater",
             &PlayerController::timeToOpenFinishScreenOnFellInWater)
      .Range(0, 3600);
}

// Without a detector the racer counts as being in the air.
bool PlayerController::IsGrounded() const { return jumpLayerDetector && jumpLayerDetector->IsDetecting(); }
bool PlayerController::IsLeftRightGrounded() const { return trailLayerDetector && trailLayerDetector->IsDetecting(); }

// Zero without a movement controller or settings, so a throw then aims at where the target stands,
// with no lead.
float PlayerController::Speed() const {
  auto* m = movementController.Get();
  return m && m->Settings() ? m->Settings()->Speed() : 0.0f;
}

// The material is read first because both a newly made curl and Construct apply it. The angle is
// turned into a cosine once, here, so a later change of the field has no effect on aiming: 60
// degrees gives 0.5.
void PlayerController::Start() {
  if (auto* env = GetWorld().FindObjectOfType<Environment>()) curlMaterial = env->RollMaterial();
  auto* movement = GetComponent<PlayerMovementController>();
  auto* state = GetComponent<SuccessFail>();
  auto* body = GetComponent<plat::RigidBody>();
  auto* animation = GetComponentInChildren<PlayerCharacterAnimationController>(true);
  auto* boxPath = GetComponentInChildren<BoxColliderPath>(true);
  auto* scr = GetComponentInChildren<ContinuousCircleScrapper>(true);
  auto* curl = GetComponentInChildren<CurlMeshGenerator>(true);
  auto* trail = GetComponentInChildren<TrailRendererController>(true);
  if (!curl) curl = CreateNewCurlMeshGeneratorFor(curlMountPoint.Get());
  Construct(movement, animation, boxPath, scr, curl, state, trail, body);
  if (animation) animation->OnFallFlatEndedEvent.Set([this] { OnFallFlatEnded(); });
  plat::Tween::Init();
  opponentDetectionCos = std::cos(throwRollOpponentDetectionAngle * plat::kPi / 180.0f);
}

void PlayerController::Construct(PlayerMovementController* movement, PlayerCharacterAnimationController* animation,
                                 BoxColliderPath* boxPath, ContinuousCircleScrapper* scr, CurlMeshGenerator* curl,
                                 SuccessFail* state, TrailRendererController* trail, plat::RigidBody* body) {
  movementController = movement;
  animationController = animation;
  boxColliderPath = boxPath;
  scraper = scr;
  curlMeshGenerator = curl;
  successFail = state;
  trailController = trail;
  playerBody = body;
  if (curl)
    if (auto* r = curl->GetComponent<plat::MeshRenderer>()) r->SetSharedMaterial(curlMaterial);
  if (trail) trail->SetOwner(&Obj());
}

// Also used after each throw, so the material and layer are set here and not only in Construct. A
// null target makes a curl without a parent; a missing template throws.
CurlMeshGenerator* PlayerController::CreateNewCurlMeshGeneratorFor(plat::Object* target) {
  if (!curlMeshGeneratorTemplate)
    throw plat::MissingReferenceError("PlayerController on '" + Obj().Path() + "' has no curlMeshGeneratorTemplate");
  plat::Object* o = plat::Instantiate(curlMeshGeneratorTemplate, target ? &target->Tf() : nullptr);
  if (auto* r = o->GetComponent<plat::MeshRenderer>()) r->SetSharedMaterial(curlMaterial);
  o->SetLayer(rollThrowLayer);
  return o->GetComponent<CurlMeshGenerator>();
}

void PlayerController::EnablePlowAndCurl() {
  isCurlEnabled = true;
  if (plow) plow->SetActive(true);
  if (plowHandle) plowHandle->SetActive(true);
}

void PlayerController::DisablePlowAndCurl() {
  isCurlEnabled = false;
  if (plow) plow->SetActive(false);
  if (plowHandle) plowHandle->SetActive(false);
}

// Toggles only the renderers, so plow and handle stay active objects, unlike in
// DisablePlowAndCurl. The copy is shown exactly when the originals are hidden, and showing it
// starts its flight.
void PlayerController::ChangeEnabledOfPlowAndCopy(bool value) {
  for (plat::Object* o : {plow.Get(), plowHandle.Get()})
    if (o)
      if (auto* r = o->GetComponent<plat::MeshRenderer>()) r->SetEnabled(value);
  plat::Object* copy = plowCopy.Get();
  if (!copy) return;
  copy->SetActive(!value);
  if (!copy->ActiveSelf()) return;
  plat::Transform& t = copy->Tf();
  plat::Vec3 up = plat::axis::kUp, right = plat::axis::kRight;
  // The copy first moves for 0.25 s, up 4 and right 1 from where it is now. Then it shrinks, turns
  // and settles at its local place, all joined in the same 0.2 s, for 0.45 s in total.
  auto seq = plat::Sequence::Create();
  seq.Append(plat::Tween::Move(t, t.Position() + 4.0f * up + right, 0.25f));
  seq.Append(plat::Tween::Scale(t, plat::Vec3(0.5f), 0.2f));
  seq.Join(plat::Tween::LocalRotate(t, plat::Vec3(-105, 180, 0), 0.2f));
  seq.Join(plat::Tween::LocalMove(t, plat::Vec3(0.03f, 0.75f, 0.25f), 0.2f));
}

// Reads state without changing any. With no curl or no state component, the fields that depend on
// it keep the defaults of RacerSenses.
RacerSenses PlayerController::Sense() const {
  RacerSenses s;
  SuccessFail* sf = successFail.Get();
  CurlMeshGenerator* curl = curlMeshGenerator.Get();
  s.isInitialized = isInitialized;
  s.isCurlEnabled = isCurlEnabled;
  s.hasParts = sf && curl;
  s.isLeftRightGrounded = IsLeftRightGrounded();
  s.isGrounded = IsGrounded();
  if (sf) s.state = sf->State();
  s.isCurlThrowable = isCurlThrowable;
  s.isMouseUp = movementController && movementController->IsMouseUp();
  s.isScraperRunning = scraper && scraper->IsRunning();
  if (curl) {
    s.isCurlEmpty = curl->IsEmpty();
    s.isCurlRunning = curl->IsRunning();
  }
  return s;
}

void PlayerController::Update() {
  RacerSenses senses = Sense();
  RacerActions a = DecideFrame(senses);
  // Recorded before the check below, so the flag stays set even when that check throws.
  if (a & kInitialize) isInitialized = true;
  if (a & kMissingParts) throw plat::MissingReferenceError("racer '" + Obj().Path() + "' has no game state or curl");
  if (!(a & (kScraperOn | kScraperOff))) return;  // waiting for ground, or suspended

  // The parts as they stand at the start of the frame; only the curl changes
  // within it.
  FrameParts parts{successFail.Get(), curlMeshGenerator.Get(), boxColliderPath.Get(), trailController.Get(),
                   playerBody.Get()};
  if (ContinuousCircleScrapper* s = scraper.Get()) s->SetEnabled(a & kScraperOn);
  if (a & kThrowCurl) {
    // Laying stops while parts.curl is still the old curl; after the throw it would be the new one
    // that is stopped.
    StopLaying(a, parts);
    ThrowCurl();
    parts.curl = curlMeshGenerator.Get();  // a throw hands the racer a new curl
    if (!parts.curl) return;
    // The bits were decided for the old curl. The snapshot is corrected with the new curl's values
    // and decided again, so the actions below suit the curl the racer now holds. ThrowCurl may
    // also return without throwing, and then the same curl is read again.
    senses.isCurlEmpty = parts.curl->IsEmpty();
    senses.isCurlRunning = parts.curl->IsRunning();
    a = DecideCurl(senses);
  }
  ApplyCurlActions(a, parts);
}

void PlayerController::StopLaying(RacerActions a, const FrameParts& parts) {
  if ((a & kStopBoxes) && parts.boxes) parts.boxes->SetIsRunning(false);
  if ((a & kStopTrail) && parts.trail) parts.trail->Stop();
  if (a & kStopCurl) parts.curl->SetIsRunning(false);
}

// The order matters when several bits are set: stops come before starts, so a bridge or curl told
// to run ends the frame running. The state and curl are used unchecked, because Update gets here
// only once they exist.
void PlayerController::ApplyCurlActions(RacerActions a, const FrameParts& parts) {
  CurlMeshGenerator* curl = parts.curl;
  plat::RigidBody* body = parts.body;
  StopLaying(a, parts);
  if (body && (a & (kUseGravity | kNoGravity))) body->SetUseGravity(a & kUseGravity);
  // Four vertices make one ring, so 40 vertices count as 10. The peak is taken before this frame's
  // growth or shrinkage.
  mostCurlRings_ = std::max(mostCurlRings_, curl->VerticesCount() / 4);
  if (a & kIncreaseCurl) {
    curl->SetIsRunning(true);
    curl->Increase();
  }
  if (a & kFlyPlowCopy) ChangeEnabledOfPlowAndCopy(false);
  if (a & kFinishUnroll) {
    // The run is over: nothing more is laid under a racer standing still.
    if (movementController) movementController->StopUnrolling();
    // For the user's racer this also asks for the finish screen. Disabling the component
    // afterwards ends its frame updates.
    if (auto* anim = Obj().GetComponentInChildren<PlayerCharacterAnimationController>(true)) anim->Success();
    SetEnabled(false);
  }
  if (a & kJump) parts.state->SetState(GameState::Jump);
  if (a & kResetSpiral) curl->ResetSpiral();
  // Comes after the general gravity choice above, so dropping gravity wins if both are asked for.
  if (body && (a & kDropGravity)) body->SetUseGravity(false);
  if (a & kRunBridge) {
    if (parts.boxes) parts.boxes->SetIsRunning(true);
    if (parts.trail) parts.trail->Run();
  }
  if (a & kDecreaseCurl) {
    curl->SetIsRunning(true);
    curl->Decrease();
  }
}

}  // namespace tulvane::brindle

namespace tulvane::brindle {

namespace {
// Hit still counts as racing, which is why BeHitBy tests for it separately.
bool StillRacing(GameState s) {
  return s != GameState::Fail && s != GameState::Success && s != GameState::Lost;
}
}  // namespace

// Returns the nearest racer within the detection angle of this one's forward direction, or null.
// There is no limit on distance: with rivals ahead at 4 and 9 units the one at 4 is chosen. Racers
// that are finished, failed or already hit are passed over.
PlayerController* PlayerController::DetectOpponentInFront() {
  PlayerController* best = nullptr;
  float bestLength = 0;
  plat::Vec3 here = Tf().Position();
  plat::Vec3 forward = plat::SafeNormalize(Tf().Forward());
  for (PlayerController* other : GetWorld().FindObjectsOfType<PlayerController>()) {
    if (other == this) continue;
    SuccessFail* sf = other->successFail.Get();
    // The other racer's Start may not have filled its reference yet, so the component is looked up
    // directly.
    if (!sf) sf = other->GetComponent<SuccessFail>();
    if (!sf) continue;
    GameState s = sf->State();
    if (s == GameState::Fail || s == GameState::Success || s == GameState::Lost || s == GameState::Hit) continue;
    plat::Vec3 v = other->Tf().Position() - here;
    float length = glm::length(v);
    // Avoids dividing by zero when two racers stand on the same spot.
    if (length < 1e-6f) continue;
    if (glm::dot(v / length, forward) < opponentDetectionCos) continue;
    if (!best || length < bestLength) {
      best = other;
      bestLength = length;
    }
  }
  return best;
}

// Launches the held curl at the rival in front, or straight ahead if there is none, and mounts a
// fresh one. After a win, or with an empty curl, nothing is thrown and the racer keeps its curl.
void PlayerController::ThrowCurl() {
  if (successFail && successFail->State() == GameState::Success) return;
  PlayerController* target = DetectOpponentInFront();
  CurlMeshGenerator* curl = curlMeshGenerator.Get();
  if (!curl || curl->IsEmpty()) return;
  plat::Object* mount = curlMountPoint.Get();
  if (!mount) throw plat::MissingReferenceError("PlayerController on '" + Obj().Path() + "' has no curlMountPoint");

  plat::Vec3 d;
  if (target) {
    plat::Vec3 m = mount->Tf().Position(), p = target->Tf().Position();
    plat::Vec3 h{p.x - m.x, 0, p.z - m.z};
    // Aims at where the target will be, using flat distance only. With a forward speed of 10 and a
    // target 20 away, t is 2 s; a target crossing at 5 moves 10 sideways meanwhile, so the aim is
    // 20 ahead and 10 across.
    float t = glm::length(h) / throwCurlSpeedYZ.y;
    plat::Vec3 f = target->Tf().Forward();
    plat::Vec3 lead = h + plat::Vec3(f.x, 0, f.z) * t * target->Speed();
    d = plat::SafeNormalize(lead);
  } else {
    d = mount->Tf().Forward();
  }
  if (auto* rb = curl->GetComponent<plat::RigidBody>()) {
    rb->SetKinematic(false);
    rb->SetUseGravity(true);
    // Despite the field's name, x is the speed along the mount's up direction and y the speed
    // along the aim.
    rb->SetVelocity(d * throwCurlSpeedYZ.y + mount->Tf().Up() * throwCurlSpeedYZ.x);
  }
  curl->IsThrown = true;
  curl->thrower = &Obj();
  curl->Tf().SetParent(nullptr, true);
  // Made solid so that it strikes racers as a collision, which OnCollisionEnter receives; BeHitBy
  // turns it back into a trigger.
  if (auto* col = curl->GetComponent<plat::Collider>()) col->SetTrigger(false);
  ++throws_;
  curlMeshGenerator = CreateNewCurlMeshGeneratorFor(mount);
  // A curl made this frame has not started; emptying it now stays valid.
  curlMeshGenerator->ResetSpiral();
}

void PlayerController::OnCollisionEnter(const plat::Collision& collision) {
  if (!collision.object) return;
  auto* curl = collision.object->GetComponent<CurlMeshGenerator>();
  if (!curl || !curl->IsThrown) return;
  // A curl leaves its thrower touching it; that is no hit.
  if (curl->thrower.Get() == &Obj()) return;
  BeHitBy(*curl);
}

// Takes the curl out of play and puts this racer in the Hit state, which also stops a second curl
// from hitting it until it is up again.
void PlayerController::BeHitBy(CurlMeshGenerator& curl) {
  SuccessFail* sf = successFail.Get();
  if (!sf || sf->State() == GameState::Hit) return;
  // Only racers still in the race can be hit: a finished or failed racer's
  // result stands.
  if (!StillRacing(sf->State())) return;
  if (auto* col = curl.GetComponent<plat::Collider>()) col->SetTrigger(true);
  curl.DestroyWithDelay(2);
  // Clearing this makes OnCollisionEnter ignore the curl during the delay before it is destroyed,
  // so one throw hits at most one racer.
  curl.IsThrown = false;
  // The thrower may be gone by now; the hit then counts only for the racer struck.
  if (auto* thrower = curl.thrower.Get())
    if (auto* pc = thrower->GetComponent<PlayerController>()) ++pc->hitsLanded_;
  ++timesHit_;
  sf->SetState(GameState::Hit);
  DisablePlowAndCurl();
  if (auto* boxes = boxColliderPath.Get()) boxes->SetIsRunning(false);
  if (auto* own = curlMeshGenerator.Get()) own->ResetSpiral();
  if (auto* trail = trailController.Get()) trail->Run();
  // A racer hit in the air has nothing to get up from, so it fails at once.
  if (!IsGrounded()) sf->SetState(GameState::Fail);
}

// Runs when the fall clip ends. A racer on the ground gets its plow back and returns to Idle; one
// in the air starts falling and fails, without asking for the finish screen here. If it had
// already failed, the user's racer asks for that screen with its own delay, and an opponent does
// nothing.
void PlayerController::OnFallFlatEnded() {
  SuccessFail* sf = successFail.Get();
  if (!sf) return;
  if (sf->State() != GameState::Fail) {
    if (IsGrounded()) {
      EnablePlowAndCurl();
      if (auto* a = animationController.Get()) a->GetUp();
      sf->SetState(GameState::Idle);
    } else {
      if (auto* a = animationController.Get()) a->StartFalling();
      sf->SetState(GameState::Fail);
    }
    return;
  }
  if (movementController && movementController->IsControlledByUser()) OpenFinishScreen(timeToOpenFinishScreenOnFellInWater);
}

void PlayerController::OpenFinishScreen(float latency) {
  if (auto* ui = GetWorld().FindObjectOfType<UIManagement>()) ui->OpenFinishScreen(latency);
}

}  // namespace tulvane::brindle
