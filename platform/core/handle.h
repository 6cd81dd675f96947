#pragma once
// Generation-checked handles. Every object and component owns one; a
// handle whose slot was released (its owner destroyed) reads as stale
// forever, because slots bump their generation on release. A handle is
// only meaningful in the table of its own world: references keep that
// world's WorldLife beside the handle.

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 = null
  bool IsNull() const { return generation == 0; }
  friend bool operator==(Handle a, Handle b) = default;
};

class HandleTable {
 public:
  Handle Create() {
    std::uint32_t i;
    if (!free_.empty()) {
      i = free_.back();
      free_.pop_back();
    } else {
      i = static_cast<std::uint32_t>(gens_.size());
      gens_.push_back(1);
    }
    return {i, gens_[i]};
  }
  void Release(Handle h) {
    if (!Alive(h)) return;
    if (++gens_[h.index] == 0) gens_[h.index] = 1;
    free_.push_back(h.index);
  }
  bool Alive(Handle h) const { return h.generation != 0 && h.index < gens_.size() && gens_[h.index] == h.generation; }

 private:
  std::vector<std::uint32_t> gens_;
  std::vector<std::uint32_t> free_;
};

class World;

// A world's liveness, shared by the world and every reference into it. The
// world clears it when it is destroyed, so a reference that outlives its
// world reads as none instead of asking whichever world is current.
struct WorldLife {
  World* world = nullptr;
  const HandleTable* handles = nullptr;
  // The world that was current when this one was made: where the current
  // world falls back to when this one goes.
  std::shared_ptr<WorldLife> previous;

  bool Alive(Handle h) const { return handles && handles->Alive(h); }
};

}  // namespace plat
