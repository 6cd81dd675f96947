#pragma once
// The levels played in this run and how each ended, in order: one entry
// per result the level manager took (for the run summary).

#include <string>
#include <vector>

#include "game/racer/game_state.h"

namespace plat {
class World;
}

namespace tulvane::brindle {

struct PlayedLevel {
  std::string scene;
  bool won = false;
  GameState state = GameState::Idle;
  int multiplier = 0;
  double seconds = 0;  // game time from the level's load to its result
};

class LevelLog {
 public:
  static LevelLog& Of(plat::World& world);
  void Add(PlayedLevel level) { levels_.push_back(std::move(level)); }
  const std::vector<PlayedLevel>& Levels() const { return levels_; }

 private:
  std::vector<PlayedLevel> levels_;
};

}  // namespace tulvane::brindle
