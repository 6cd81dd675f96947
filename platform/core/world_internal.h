#pragma once
// What the world's own files share and nobody else sees: the entries of the
// routine, delayed-call and delayed-destruction queues, and the indices of
// the per-moment component lists.

#include <cstdint>
#include <string>

#include "platform/core/world.h"

namespace plat {

namespace world_detail {
inline constexpr std::uint32_t kPhaseIndexFixed = 0, kPhaseIndexUpdate = 1, kPhaseIndexLate = 2;
}  // namespace world_detail

struct World::RoutineEntry {
  Component* owner;
  Handle ownerHandle;
  std::string name;
  std::uint64_t id;
  std::uint64_t startFrame;
  Routine::Handle handle;
  bool dead = false;
};

struct World::InvokeEntry {
  Component* owner;
  Handle ownerHandle;
  std::string method;
  double due;
  float repeat;
  bool dead = false;
};

struct World::DelayedDestroy {
  Handle handle;
  Object* object;
  Component* component;
  double due;
};

}  // namespace plat
