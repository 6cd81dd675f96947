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
constexpr int kThrowCooldown = 100;    // frames between throws: a person aims again
constexpr int kWorthThrowing = 8;     // rings: a smaller curl is kept to build on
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
  steerLane_ = 0;
  laneDelay_ = -1;
  targetSeenFrames_ = 0;
  lateFrames_ = -1;
  wander_ = 0;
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

float Autopilot::NextWideGap(World& world, Vec3 at) {
  FindCourse(world);
  // The end of the stretch under (or before) the racer to the start of the
  // next one, skipping gaps an empty curl jumps.
  float end = -1;
  for (auto [z0, z1] : roads_) {
    if (z1 < at.z) continue;
    if (end < 0) {
      end = z1;
      continue;
    }
    if (z0 > end) {
      if (z0 - end > kJumpableGap) return end;
      end = z1;
      continue;
    }
    end = std::max(end, z1);
  }
  return std::numeric_limits<float>::max();
}

int Autopilot::RingsToKeep(World& world, Vec3 at) {
  FindCourse(world);
  // Over a gap the curl is the bridge: all of it is needed.
  bool onRoad = std::any_of(roads_.begin(), roads_.end(),
                            [&](auto r) { return r.first <= at.z && at.z <= r.second; });
  if (!roads_.empty() && !onRoad) return std::numeric_limits<int>::max() / 2;
  // The next gap too wide to jump, however far ahead.
  float end = NextWideGap(world, at);
  if (end == std::numeric_limits<float>::max()) return 0;
  auto next = std::find_if(roads_.begin(), roads_.end(), [&](auto r) { return r.first > end; });
  if (next == roads_.end()) return 0;
  float length = next->first - end;
  // Unwinding 324 degrees a second at 7 units a second, 15 degrees a ring,
  // and a margin for the walk onto the first box.
  float seconds = (length + 2.0f) / 7.0f;
  return static_cast<int>(seconds * 324.0f / 15.0f) + 8;
}

int Autopilot::RingsAheadBeforeGap(World& world, Vec3 at, float lane) {
  float gap = NextWideGap(world, at);
  if (gap == std::numeric_limits<float>::max()) return std::numeric_limits<int>::max() / 2;
  double area = 0;
  for (auto& t : terrains_)
    if (t) area += SurfaceIn(*t, lane, at.z + 1.0f, gap);
  // The strip's surface as a length walked on it (area in the terrain's
  // integer units, 1e5 a world unit), at 24 rings a second of scraping and
  // 7 units a second of walking. The strip is counted in whole blocks and
  // racers ahead scrape it too, so a careful person counts on half of it.
  double length = area / 1e10 / 1.2;
  return static_cast<int>(length / 7.0 * 24.0 * 0.5);
}

namespace {
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// 24 random bits as a float in [0, 1): the same on every platform.
float UnitFrom(std::uint64_t& state) {
  return static_cast<float>(SplitMix(state) >> 40) * (1.0f / 16777216.0f);
}
}  // namespace

PlayerTraits PlayerTraits::FromSeed(std::uint64_t seed) {
  std::uint64_t s = seed ^ 0x5EEDC0FFEE123457ull;
  PlayerTraits t;
  t.reactionFrames = 6 + static_cast<int>(UnitFrom(s) * 15);  // 0.1 s to 0.35 s at 60 a second
  t.steadiness = 0.04f + 0.2f * UnitFrom(s);
  t.lateRelease = 0.05f + 0.3f * UnitFrom(s);
  return t;
}

Autopilot::Autopilot(std::uint64_t seed)
    : traits_(PlayerTraits::FromSeed(seed)), dice_(seed * 0x2545F4914F6CDD1Dull + 1) {}

float Autopilot::Uniform() { return UnitFrom(dice_); }

float Autopilot::Normal() {
  // Four uniforms, centred and scaled to unit variance: no libm in the dice.
  return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0f) * 1.7320508f;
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
  auto release = [&] {
    input.PointerUp({pressX_, h * 0.3f});
    held_ = false;
    releasedFrames_ = 1;
    cooldownFrames_ = kThrowCooldown;
    targetSeenFrames_ = 0;
    lateFrames_ = -1;
  };

  // A throw decided a moment ago and let go late, wherever the target is now.
  if (lateFrames_ >= 0) {
    if (lateFrames_-- == 0) {
      release();
      return;
    }
  }

  // Throw when a racer is in the cone and in range, it has been seen for a
  // reaction time, and the throw pays: a throw sends the whole curl, so none
  // goes unless the surface before the next wide gap can wind what that gap
  // needs again. A pause for the throw lesson is answered with a throw.
  bool paused = Time::TimeScale() == 0;
  if (frame_++ % 4 == 0 || paused) target_ = pc->DetectOpponentInFront();
  PlayerController* target = target_.Get();
  bool inRange = target && glm::length(target->Tf().Position() - at) < kThrowRange;
  targetSeenFrames_ = inRange || paused ? targetSeenFrames_ + 1 : 0;
  bool seen = targetSeenFrames_ > traits_.reactionFrames;
  bool ready = inRange && seen && cooldownFrames_ == 0 && state != GameState::Jump &&
               state != GameState::Hit && lateFrames_ < 0;
  if (paused && seen) {
    release();
    return;
  }
  if (ready && rings > kWorthThrowing) {
    int keep = RingsToKeep(world, at);
    bool overGap = keep == std::numeric_limits<int>::max() / 2;
    if (!overGap && (keep == 0 || RingsAheadBeforeGap(world, at, lane_) >= keep)) {
      if (Uniform() < traits_.lateRelease) {
        lateFrames_ = 10 + static_cast<int>(Uniform() * 25);
      } else {
        release();
        return;
      }
    }
  }

  // Steer: aim a little ahead at the lane it moves to. A better lane is
  // acted on a reaction time after it shows, and the finger wanders a little.
  float lane = ChooseLane(world, at);
  if (lane != steerLane_) {
    if (laneDelay_ < 0)
      laneDelay_ = traits_.reactionFrames + static_cast<int>(Uniform() * traits_.reactionFrames);
    if (laneDelay_-- <= 0) {
      steerLane_ = lane;
      laneDelay_ = -1;
    }
  } else {
    laneDelay_ = -1;
  }
  wander_ = wander_ * 0.97f + Normal() * traits_.steadiness * 0.25f;
  float desiredYaw = std::atan2(steerLane_ - at.x, 4.0f) * kRad2Deg;
  Vec3 f = racer->Tf().Forward();
  float yaw = std::atan2(f.x, f.z) * kRad2Deg;
  float steer = std::clamp((desiredYaw - yaw) / 15.0f + wander_, -1.0f, 1.0f);
  float margin = 0.1f * w;
  float x = std::clamp(pressX_ + steer * (w * 0.5f - margin), 0.0f, w);
  input.PointerMove({x, h * 0.3f});
}

}  // namespace brindle_app
