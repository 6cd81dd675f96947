#pragma once
// The clock of the current world, for game code.

#include <cstdint>

namespace plat {

struct Clock {
  double time = 0;           // game time since start (scaled)
  double unscaledTime = 0;   // real (or simulated real) time since start
  double levelLoadTime = 0;  // game time when the level was loaded
  float deltaTime = 0;       // this frame, scaled
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int maxStepsPerFrame = 8;
  double fixedAccumulator = 0;
  std::uint64_t frameCount = 0;
  int stepsThisFrame = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // The fixed step inside physics-step callbacks, the scaled frame delta
  // elsewhere.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static double Now();
  static double UnscaledNow();
  static double TimeSinceLevelLoad();
  static float TimeScale();
  // Negative or non-finite values are refused (kept as they were).
  static void SetTimeScale(float scale);
  static std::uint64_t FrameCount();
};

}  // namespace plat
