/*
 * Turns the raw event queue into the input that callbacks poll during one frame. Begin clears the
 * last frame's edges, takes the queue, applies events through ApplyMouse or ApplyTouch and hands
 * back what has to wait; the static getters then read that result until the next Begin. The state
 * sits in a system of the current world, looked up on each call. Mouse and touch are tracked apart
 * and joined in the getters, where button 0 also answers for the primary finger.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <string>

#include "platform/core/error.h"
#include "platform/core/world.h"

namespace plat {
namespace {

struct Button {
  bool down = false, held = false, up = false;
};

// The input of one world: the raw queue and what this frame made of it.
class InputSystem : public System {
 public:
  InputState raw;
  double now = 0;
  Button mouse[3];
  Button primaryTouch;
  int primaryFinger = -1;
  Vec2 mousePosition{0};
  Vec2 touchPosition{0};
  bool touchLast = false;  // the pointer position follows the latest source
  std::vector<Touch> touches;
  // Runs parallel to touches: entry i belongs to touches[i], so both are pushed and erased
  // together.
  std::vector<double> lastChange;  // per touch

  void Begin(float dt) {
    now += dt;
    // down and up last one frame; held stays until a release arrives.
    for (Button& b : mouse) b.down = b.up = false;
    primaryTouch.down = primaryTouch.up = false;
    // Touches that ended last frame are gone; the rest start stationary.
    for (std::size_t i = touches.size(); i-- > 0;) {
      // The loop runs backwards, so an erase shifts entries that were already looked at.
      if (touches[i].phase == TouchPhase::kEnded || touches[i].phase == TouchPhase::kCanceled) {
        touches.erase(touches.begin() + static_cast<long>(i));
        lastChange.erase(lastChange.begin() + static_cast<long>(i));
      }
    }
    for (Touch& t : touches) {
      t.phase = TouchPhase::kStationary;
      t.deltaPosition = Vec2(0);
    }

    std::vector<PointerEvent> events = raw.TakeEvents();
    std::vector<int> changedMouse, changedFingers;  // pressed state changed this frame
    std::size_t k = 0;
    for (; k < events.size(); ++k) {
      const PointerEvent& e = events[k];
      if (e.synthetic && e.source == PointerSource::kMouse) continue;
      bool presses = e.type != PointerEventType::kMove;
      if (e.source == PointerSource::kMouse) {
        // The id indexes mouse[3], so other buttons are dropped here.
        if (e.id < 0 || e.id > 2) continue;
        // Stops the whole loop instead of skipping one event, which keeps the queue in order. For
        // a queued down and up of button 0, the down is applied and the up ends the loop at k = 1;
        // the up and everything behind it, other pointers included, wait for the next frame.
        if (presses && std::count(changedMouse.begin(), changedMouse.end(), e.id)) break;
        ApplyMouse(e, changedMouse);
      } else {
        if (presses && std::count(changedFingers.begin(), changedFingers.end(), e.id)) break;
        ApplyTouch(e, changedFingers);
      }
    }
    raw.HoldBack(std::vector<PointerEvent>(events.begin() + static_cast<long>(k), events.end()));

    for (std::size_t i = 0; i < touches.size(); ++i) {
      Touch& t = touches[i];
      if (t.phase == TouchPhase::kStationary) {
        // Resting doesn't restart the clock. A touch begun at 1.00 s that rests at 1.02 and moves
        // at 1.04 reports 0.02, then 0.04, and counts from 1.04 afterwards. In its first frame it
        // keeps 0.
        t.deltaTime = static_cast<float>(now - lastChange[i]);
      } else if (t.phase != TouchPhase::kBegan) {
        t.deltaTime = static_cast<float>(now - lastChange[i]);
        lastChange[i] = now;
      }
    }
  }

  void ApplyMouse(const PointerEvent& e, std::vector<int>& changed) {
    mousePosition = e.position;
    touchLast = false;
    Button& b = mouse[e.id];
    // A second down of a held button moves the position but makes no new edge.
    if (e.type == PointerEventType::kDown && !b.held) {
      b.down = b.held = true;
      changed.push_back(e.id);
    } else if ((e.type == PointerEventType::kUp || e.type == PointerEventType::kCancel) && b.held) {
      b.held = false;
      b.up = true;
      changed.push_back(e.id);
    }
  }

  Touch* FindTouch(int id) {
    for (Touch& t : touches)
      if (t.fingerId == id) return &t;
    return nullptr;
  }

  void ApplyTouch(const PointerEvent& e, std::vector<int>& changed) {
    Touch* t = FindTouch(e.id);
    if (e.type == PointerEventType::kDown) {
      if (t) return;  // already down
      Touch n;
      n.fingerId = e.id;
      n.phase = TouchPhase::kBegan;
      n.position = e.position;
      touches.push_back(n);
      lastChange.push_back(now);
      changed.push_back(e.id);
      // A finger becomes primary by its own press while there is no primary. When the primary
      // lifts, fingers already down are not promoted.
      if (primaryFinger < 0) {
        primaryFinger = e.id;
        primaryTouch.down = primaryTouch.held = true;
      }
    } else {
      if (!t) return;
      if (e.type == PointerEventType::kMove) {
        // A touch that began this frame stays kBegan with a zero delta, so callbacks don't miss
        // its start; later moves just shift its position.
        if (t->phase != TouchPhase::kBegan) {
          // Several moves in one frame add up to one delta.
          t->deltaPosition += e.position - t->position;
          if (e.position != t->position) t->phase = TouchPhase::kMoved;
        }
        t->position = e.position;
      } else {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = e.type == PointerEventType::kUp ? TouchPhase::kEnded : TouchPhase::kCanceled;
        changed.push_back(e.id);
        if (primaryFinger == e.id) {
          primaryFinger = -1;
          primaryTouch.held = false;
          primaryTouch.up = true;
        }
      }
    }
    // When the primary finger lifts, primaryFinger is already -1 here; the second test lets its
    // release position through.
    if (primaryFinger == e.id || (primaryFinger < 0 && primaryTouch.up)) {
      touchPosition = e.position;
      touchLast = true;
    }
  }
};

InputSystem& Sys() {
  return World::Get().RequireSystem<InputSystem>();
}

}  // namespace

InputState& Input::Raw() {
  return Sys().raw;
}
void Input::BeginFrame(float dt) {
  Sys().Begin(dt);
}

bool Input::PointerDown() {
  return GetMouseButtonDown(0);
}
bool Input::PointerHeld() {
  return GetMouseButton(0);
}
bool Input::PointerReleased() {
  return GetMouseButtonUp(0);
}
Vec2 Input::PointerPosition() {
  const InputSystem& s = Sys();
  return s.touchLast ? s.touchPosition : s.mousePosition;
}

bool Input::GetMouseButtonDown(int b) {
  if (b < 0 || b > 2) return false;
  const InputSystem& s = Sys();
  return s.mouse[b].down || (b == 0 && s.primaryTouch.down);
}
bool Input::GetMouseButton(int b) {
  if (b < 0 || b > 2) return false;
  const InputSystem& s = Sys();
  return s.mouse[b].held || (b == 0 && s.primaryTouch.held);
}
bool Input::GetMouseButtonUp(int b) {
  if (b < 0 || b > 2) return false;
  const InputSystem& s = Sys();
  return s.mouse[b].up || (b == 0 && s.primaryTouch.up);
}

int Input::TouchCount() {
  return static_cast<int>(Sys().touches.size());
}
// The reference points into the touches vector, so it must not be kept past the next BeginFrame.
const Touch& Input::GetTouch(int i) {
  const auto& t = Sys().touches;
  if (i < 0 || i >= static_cast<int>(t.size()))
    throw Error("touch " + std::to_string(i) + " out of range of " + std::to_string(t.size()));
  return t[static_cast<std::size_t>(i)];
}
const std::vector<Touch>& Input::Touches() {
  return Sys().touches;
}

}  // namespace plat
