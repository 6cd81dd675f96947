#include "autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <polyclipping/clipper.hpp>

#include "foundation/tutorial/kel_tutorial_controller.h"
#include "framework/level/pav_level_manager.h"
#include "game/curl/curl_mesh_generator.h"
#include "game/outcome/ui_management.h"
#include "game/racer/layers.h"
#include "game/racer/player_controller.h"
#include "game/racer/player_movement_controller.h"
#include "game/racer/success_fail.h"
#include "game/scraping/destructible_terrain.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/screen/screen.h"

namespace brindle_app {
namespace {
using namespace plat;
using namespace tulvane::brindle;

constexpr float kLookAhead = 9.0f;     // how far ahead surface counts when picking a lane
constexpr float kThrowRange = 13.0f;   // a thrown curl flies about this far before it lands
constexpr int kThrowCooldown = 45;     // frames between throws
constexpr float kJumpableGap = 2.8f;   // an empty curl clears narrower gaps
constexpr int kLookFrames = 30;        // how long it looks at a button before tapping it
constexpr int kLessonReadFrames = 20;  // and how much longer at a lesson's target

// Remaining surface in a strip 1.2 wide round lane x, from z0 to z1.
double SurfaceIn(const DestructibleTerrain& t, float x, float z0, float z1) {
  glm::vec2 origin = t.GetPositionOffset();
  float bs = t.Width() / std::max(1, t.ResolutionX());
  if (!(bs > 0)) return 0;
  int bx0 = std::max(0, static_cast<int>(std::floor((x - 0.6f - origin.x) / bs)));
  int bx1 = std::min(t.ResolutionX() - 1, static_cast<int>(std::floor((x + 0.6f - origin.x) / bs)));
  int by0 = std::max(0, static_cast<int>(std::floor((z0 - origin.y) / bs)));
  int by1 = std::min(t.ResolutionY() - 1, static_cast<int>(std::floor((z1 - origin.y) / bs)));
  double area = 0;
  for (int bx = bx0; bx <= bx1; ++bx)
    for (int by = by0; by <= by1; ++by)
      if (DestructibleBlock* b = t.Block(bx, by))
        for (const auto& poly : b->Polygons()) area += std::fabs(ClipperLib::Area(poly));
  return area;
}
}  // namespace

Component* Autopilot::WaitingButton(World& world) const {
  // A button it can see: a faded-out panel neither shows it nor takes taps.
  auto usable = [](Button* b) {
    if (!b || !b->IsInteractable()) return static_cast<Button*>(nullptr);
    GroupState g = GroupStateOf(b->Obj());
    return g.blocksRaycasts && g.alpha >= 0.999f ? b : nullptr;
  };
  for (auto* tutorial : world.FindObjectsOfType<tulvane::tutorial::KelTutorialController>()) {
    if (!tutorial->Obj().ActiveInHierarchy()) continue;
    if (Button* ok = usable(tutorial->btnOk.Get())) return ok;
    if (RectTransform* target = tutorial->AwaitedTarget()) return target;
  }
  if (auto* levels = world.FindObjectOfType<tulvane::hypercasual::PavLevelManager>()) {
    if (levels->IsLoadingLevel()) return nullptr;
    Object* panel = levels->levelEndCanvas.Get();
    if (panel && panel->ActiveInHierarchy()) {
      if (Button* next = usable(levels->nextButton.Get())) return next;
      return usable(levels->restartButton.Get());
    }
  }
  if (auto* ui = world.FindObjectOfType<UIManagement>()) {
    Object* start = ui->startUI.Get();
    if (!ui->IsStarted() && start && start->ActiveInHierarchy())
      return usable(start->GetComponentInChildren<Button>());
  }
  return nullptr;
}

bool Autopilot::PressButtons(World& world, InputState& input) {
  if (tapDown_) {
    input.PointerUp(tapAt_);
    tapDown_ = false;
    waitingFor_ = nullptr;
    return true;
  }
  Component* button = WaitingButton(world);
  if (button != waitingFor_.Get()) {
    waitingFor_ = button;
    lookFrames_ = 0;
  }
  if (!button) return false;
  if (held_) {
    // Lift the racing finger first; the race is over or not yet begun.
    input.PointerUp({pressX_, Screen::Height() * 0.3f});
    held_ = false;
    return true;
  }
  // A lesson's target is looked at a little longer than a button: its text is read first.
  int look = button->GetComponent<Button>() ? kLookFrames : kLookFrames + kLessonReadFrames;
  if (++lookFrames_ < look) return true;
  auto* rect = button->GetComponent<RectTransform>();
  tapAt_ = rect ? rect->GetScreenRect().Center()
                : Vec2(Screen::Width() * 0.5f, Screen::Height() * 0.5f);
  input.PointerDown(tapAt_);
  tapDown_ = true;
  return true;
}

void Autopilot::ForgetCourse() {
  terrains_.clear();
  roads_.clear();
  courseFound_ = false;
  target_ = nullptr;
  racer_ = nullptr;
  lane_ = 0;
  cooldownFrames_ = 0;
  releasedFrames_ = 0;
}

void Autopilot::FindCourse(World& world) {
  if (courseFound_) return;
  courseFound_ = true;
  for (DestructibleTerrain* t : world.FindObjectsOfType<DestructibleTerrain>())
    terrains_.emplace_back(t);
  for (BoxCollider* b : world.FindObjectsOfType<BoxCollider>()) {
    if (b->Obj().Layer() != Layers::Road || b->IsTrigger()) continue;
    float half = 0.5f * b->Size().z * b->Tf().LossyScale().z;
    float z = b->Tf().TransformPoint(b->Center()).z;
    roads_.emplace_back(z - half, z + half);
  }
  std::sort(roads_.begin(), roads_.end());
}

float Autopilot::ChooseLane(World& world, Vec3 at) {
  static constexpr float kLanes[] = {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f};
  FindCourse(world);
  double best = -1, current = 0;
  float bestLane = lane_;
  for (float lane : kLanes) {
    double s = 0;
    for (auto& t : terrains_)
      if (t) s += SurfaceIn(*t, lane, at.z + 1.5f, at.z + kLookAhead);
    // A slight pull to the middle keeps it on the road between patches.
    s -= std::fabs(lane) * 1e7;
    if (lane == lane_) current = s;
    if (s > best) {
      best = s;
      bestLane = lane;
    }
  }
  // Change lanes only for clearly more surface, so it does not zigzag.
  if (best > current * 1.3 + 1e8) lane_ = bestLane;
  return lane_;
}

int Autopilot::RingsToKeep(World& world, Vec3 at) {
  FindCourse(world);
  // Over a gap the curl is the bridge: all of it is needed.
  bool onRoad = std::any_of(roads_.begin(), roads_.end(),
                            [&](auto r) { return r.first <= at.z && at.z <= r.second; });
  if (!roads_.empty() && !onRoad) return std::numeric_limits<int>::max() / 2;
  // The first gap ahead: the end of the stretch under (or before) the racer
  // to the start of the next one.
  float end = -1, next = -1;
  for (auto [z0, z1] : roads_) {
    if (z1 < at.z) continue;
    if (end < 0) {
      end = z1;
      continue;
    }
    if (z0 > end) {
      next = z0;
      break;
    }
    end = std::max(end, z1);
  }
  if (end < 0 || next < 0 || end - at.z > 40.0f) return 0;
  float length = next - end;
  if (length <= kJumpableGap) return 0;
  // Unwinding 324 degrees a second at 7 units a second, 15 degrees a ring,
  // and a margin for the walk onto the first box.
  float seconds = (length + 2.0f) / 7.0f;
  return static_cast<int>(seconds * 324.0f / 15.0f) + 8;
}

void Autopilot::Feed(World& world, InputState& input) {
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  if (Scene* active = world.ActiveScene(); active && active->GetHandle() != scene_) {
    scene_ = active->GetHandle();
    ForgetCourse();
  }
  if (PressButtons(world, input)) return;
  PlayerController* pc = racer_.Get();
  if (!pc || !pc->Obj().ActiveInHierarchy() || !pc->Obj().CompareTag(Tags::Player)) {
    Object* found = world.FindWithTag(Tags::Player);
    racer_ = found ? found->GetComponent<PlayerController>() : nullptr;
    pc = racer_.Get();
    if (!pc) return;
  }
  Object* racer = &pc->Obj();
  auto* sf = racer->GetComponent<SuccessFail>();
  auto* move = racer->GetComponent<PlayerMovementController>();
  if (!sf || !move) return;
  if (cooldownFrames_ > 0) --cooldownFrames_;

  if (!held_) {
    // Lifted last frame (a throw): press again once the lift was seen.
    if (releasedFrames_ > 0) {
      --releasedFrames_;
      return;
    }
    pressX_ = w * 0.5f;
    input.PointerDown({pressX_, h * 0.3f});
    held_ = true;
    return;
  }

  GameState state = sf->State();
  if (state == GameState::Success || state == GameState::Fail || state == GameState::Lost) return;

  Vec3 at = racer->Tf().Position();
  CurlMeshGenerator* curl = pc->curlMeshGenerator.Get();
  int rings = curl ? curl->VerticesCount() / 4 : 0;

  // Throw when a racer is in the cone, in range, and the curl can spare it:
  // a throw sends the whole curl, so none goes while a wide gap ahead needs
  // it. A pause for the throw lesson is always answered with a throw.
  bool paused = Time::TimeScale() == 0;
  if (frame_++ % 4 == 0 || paused) target_ = pc->DetectOpponentInFront();
  PlayerController* target = target_.Get();
  bool inRange = target && glm::length(target->Tf().Position() - at) < kThrowRange;
  bool ready =
      inRange && cooldownFrames_ == 0 && state != GameState::Jump && state != GameState::Hit;
  if (paused || (ready && rings > 2 && RingsToKeep(world, at) == 0)) {
    input.PointerUp({pressX_, h * 0.3f});
    held_ = false;
    releasedFrames_ = 1;
    cooldownFrames_ = kThrowCooldown;
    return;
  }

  // Steer: aim a little ahead at the chosen lane's centre line.
  float lane = ChooseLane(world, at);
  float desiredYaw = std::atan2(lane - at.x, 4.0f) * kRad2Deg;
  Vec3 f = racer->Tf().Forward();
  float yaw = std::atan2(f.x, f.z) * kRad2Deg;
  float steer = std::clamp((desiredYaw - yaw) / 15.0f, -1.0f, 1.0f);
  float margin = 0.1f * w;
  float x = std::clamp(pressX_ + steer * (w * 0.5f - margin), 0.0f, w);
  input.PointerMove({x, h * 0.3f});
}

}  // namespace brindle_app
