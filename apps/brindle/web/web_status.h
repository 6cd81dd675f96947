#pragma once
// What the page tells its scripts and tests about the running game, as
// JSON: the page's window.brindleStatus() returns it, computed when asked.
//
//   {"scene":"Level1","frames":812,"player":[0.4,0.0,31.2],"curlRings":6,
//    "started":true,"lesson":false,"level":{"number":1,"index":1,"unlocked":0},
//    "panel":null,"button":null,"errors":0,...,"summary":{...}}
//
// "player" is the user's racer's position (null without one), "curlRings"
// the rings its curl holds now, "started" whether the race has begun,
// "lesson" whether a tutorial is open, "throwLesson" whether the throw
// lesson holds the race until a lift, "level" the saved progress (the number the
// player sees, the level index of the current scene, the highest position
// unlocked), "panel" "won" or "failed" while the level-end panel shows,
// "button" the centre of the button the game waits for in fractions of the
// page from its top left, "pointerEvents" the page's touch and mouse events
// the game has taken, "summary" the run summary's fields.

#include <string>

namespace plat {
class Component;
class World;
}  // namespace plat

namespace brindle_app {

// The frame loop's own figures.
struct WebFrameFacts {
  long frames = 0;
  double frameMs = 0;   // the last frame's update and drawing on the CPU
  double renderMs = 0;  // its drawing share
  int drawCalls = 0;
  int width = 0;  // the drawing buffer
  int height = 0;
  long touchEvents = 0;  // the page's events the game took, by source
  long mouseEvents = 0;
};

std::string WebStatusJson(plat::World& world, const WebFrameFacts& frame,
                          const plat::Component* waitingButton);

}  // namespace brindle_app
