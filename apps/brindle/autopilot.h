#pragma once
// A player that needs no hands: each frame it looks at the course and the
// user's racer and acts through the same pointer input a finger gives
// (press, drag sideways, lift), so a headless run plays the course as a
// person would. Between races it taps the buttons the game waits for (the
// start screen, then next after a win or retry after a loss) at their
// rectangles on the screen, so a run plays level after level. A tutorial
// is followed as a person would: OK, then a tap on each step's target.
//
// It is a fair player, not a perfect one: the seed gives it a person's
// variation (how late it reacts to what it sees, how steady its finger is,
// how often it lifts the finger a moment too late), so seeds give a spread
// of results, and the same seed always the same race.

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace plat {
class Button;
class Component;
class InputState;
class World;
}  // namespace plat

namespace tulvane::brindle {
class DestructibleTerrain;
class PlayerController;
}  // namespace tulvane::brindle

namespace brindle_app {

// The player's own variation, drawn once from the seed.
struct PlayerTraits {
  int reactionFrames = 10;    // from seeing a change to acting on it
  float steadiness = 0.1f;    // size of the finger's wander, in steering units
  float lateRelease = 0.15f;  // chance that a throw goes a moment late
  // Same seed, same player: every field drawn from the seed alone.
  static PlayerTraits FromSeed(std::uint64_t seed);
};

class Autopilot {
 public:
  explicit Autopilot(std::uint64_t seed = 1);
  const PlayerTraits& Traits() const { return traits_; }
  // Queues this frame's pointer events; call before the input frame begins.
  void Feed(plat::World& world, plat::InputState& input);
  // The button the game waits for now (start, next, restart), if any, or the
  // rectangle an open tutorial waits for a tap in; the browser's status shows
  // it to tests that play by touch.
  plat::Component* WaitingButton(plat::World& world) const;

 private:
  // Taps buttons; true while it is busy with one (no racing then).
  bool PressButtons(plat::World& world, plat::InputState& input);
  // A new level: what was read of the last course is dropped.
  void ForgetCourse();
  // Reads the terrains and the road's stretches once.
  void FindCourse(plat::World& world);
  float ChooseLane(plat::World& world, plat::Vec3 at);
  // Curl rings the bridge over the next wide gap ahead will need, 0 when
  // there is none near.
  int RingsToKeep(plat::World& world, plat::Vec3 at);
  // Curl rings the lane's surface still ahead before the next wide gap can
  // wind: what a throw now would be made up from.
  int RingsAheadBeforeGap(plat::World& world, plat::Vec3 at, float lane);
  // The z where the next wide gap begins, or a large value.
  float NextWideGap(plat::World& world, plat::Vec3 at);
  // The player's own dice: a small generator kept here, so the game's
  // random state (the opponents' waypoints) is left as it is.
  float Uniform();
  float Normal();

  // Scene-wide searches are costly among thousands of blocks: the terrains
  // are found once, the racers ahead every few frames.
  std::vector<plat::Ref<tulvane::brindle::DestructibleTerrain>> terrains_;
  // The road's stretches along z, read once from the road colliders: the
  // autopilot never queries physics, so a recording of its input replays
  // the same game.
  std::vector<std::pair<float, float>> roads_;
  bool courseFound_ = false;
  plat::Ref<tulvane::brindle::PlayerController> target_;
  // The user's racer, found by tag once per course rather than every frame.
  plat::Ref<tulvane::brindle::PlayerController> racer_;
  int frame_ = 0;
  bool held_ = false;
  float pressX_ = 0;
  float lane_ = 0;
  int cooldownFrames_ = 0;
  int releasedFrames_ = 0;
  plat::Handle scene_{};
  // A button is tapped after a short look at it, as a person would: the
  // frames it has been waiting, and whether the tap's press is down.
  plat::Ref<plat::Component> waitingFor_;
  int lookFrames_ = 0;
  bool tapDown_ = false;
  plat::Vec2 tapAt_{0};
  PlayerTraits traits_;
  std::uint64_t dice_ = 0;
  // What it has seen but not yet acted on: a lane to move to, and a throw.
  float steerLane_ = 0;
  int laneDelay_ = -1;
  int targetSeenFrames_ = 0;
  int lateFrames_ = -1;  // counting down to a late release; -1: none
  float wander_ = 0;     // the finger's slow drift
};

}  // namespace brindle_app
