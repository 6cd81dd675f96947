// The mixer's share of a frame: one 60 Hz frame (735 stereo frames at
// 44.1 kHz) with the full budget of 24 voices looping the game's own sounds
// at different pitches, and with the five racers' loops of the test course
// (the course's busiest moment: every racer scraping and winding). The
// worst frame is reported beside the median.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "platform/audio/audio.h"
#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {
using namespace plat;

void MixFrames(benchmark::State& state, int voices) {
  Log::Init(false);
  World w;  // the clips load through the world's asset database
  Mixer m;
  const char* clips[] = {"sounds/scrape.wav", "sounds/windup.wav", "sounds/bridge.wav",
                         "sounds/music.wav"};
  for (int i = 0; i < voices; ++i) {
    auto clip = AssetDatabase::Load<AudioClip>(clips[i % 4]);
    m.Play(clip, {0.3f + 0.02f * i, 0.8f + 0.03f * i, (i % 5 - 2) * 0.3f, true});
  }
  std::vector<std::int16_t> out(2 * 735);
  double worst = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    m.Mix(out.data(), 735);
    benchmark::DoNotOptimize(out.data());
    worst = std::max(
        worst,
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["worst_us"] = worst;
  state.counters["voices"] = m.ActiveVoices();
}

void BM_MixFrameFullBudget(benchmark::State& state) {
  MixFrames(state, Mixer::kMaxVoices);
}
void BM_MixFrameFiveRacers(benchmark::State& state) {
  MixFrames(state, 11);
}  // 5 x (scrape, wind-up) + music
BENCHMARK(BM_MixFrameFullBudget)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MixFrameFiveRacers)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
