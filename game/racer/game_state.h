#pragma once

namespace tulvane::brindle {

// A racer's state; values are stored and compared as these integers.
enum class GameState { Start = 0, Success = 1, Fail = 2, Jump = 3, Idle = 4, Lost = 5, Hit = 6 };

const char* GameStateName(GameState s);

}  // namespace tulvane::brindle
