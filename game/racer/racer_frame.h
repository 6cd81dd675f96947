#pragma once
// The racer controller's frame as a decision: from what the racer senses
// (its two detectors, the scraper, the curl, its game state, a released
// pointer) to the actions its controller applies. Nothing here touches an
// object, so every case of the frame can be checked from a table.

#include <cstdint>

#include "game/racer/game_state.h"

namespace tulvane::brindle {

struct RacerSenses {
  bool isInitialized = false;  // the latch, as it stood before this frame
  bool isCurlEnabled = true;
  bool hasParts = true;  // the game state and the curl exist
  bool isLeftRightGrounded = false;
  bool isGrounded = false;
  GameState state = GameState::Idle;
  bool isCurlThrowable = true;
  bool isMouseUp = false;         // the movement controller saw the pointer released
  bool isScraperRunning = false;  // false without a scraper
  bool isCurlEmpty = true;
  bool isCurlRunning = false;
};

// One bit per action; the controller applies them in this order. A frame
// without kScraperOn or kScraperOff goes no further than the latch.
enum RacerAction : std::uint32_t {
  kInitialize = 1u << 0,    // the latch closes for good
  kMissingParts = 1u << 1,  // no game state or no curl: an error
  kScraperOn = 1u << 2,     // the scraper works unless the racer jumps
  kScraperOff = 1u << 3,
  kStopBoxes = 1u << 4,  // stop laying: the box path stops,
  kStopTrail = 1u << 5,  // the trail stops,
  kStopCurl = 1u << 6,   // and the curl stops winding or unwinding
  kThrowCurl = 1u << 7,
  kUseGravity = 1u << 8,  // the body's gravity, on unless jumping
  kNoGravity = 1u << 9,
  kIncreaseCurl = 1u << 10,  // scraping: the curl winds
  kFlyPlowCopy = 1u << 11,   // ChangeEnabledOfPlowAndCopy(false)
  kFinishUnroll = 1u << 12,  // movement stops, the success animation, the controller off
  kJump = 1u << 13,          // the state becomes Jump
  kResetSpiral = 1u << 14,
  kDropGravity = 1u << 15,   // gravity off for the jump or the end of the run
  kRunBridge = 1u << 16,     // the box path and the trail run
  kDecreaseCurl = 1u << 17,  // bridging: the curl unwinds
};
using RacerActions = std::uint32_t;
inline constexpr RacerActions kStopLaying = kStopBoxes | kStopTrail | kStopCurl;

// The frame up to a throw. With kThrowCurl the frame stops there: the throw
// hands the racer a new curl, and DecideCurl decides the rest from it.
RacerActions DecideFrame(const RacerSenses& s);

// The rest of the frame: what the curl, the bridge, the body and the jump do.
RacerActions DecideCurl(const RacerSenses& s);

}  // namespace tulvane::brindle
