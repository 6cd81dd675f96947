#pragma once
// What every benchmark of the project reports beside the mean: the median
// and the worst measured stretch (counters "median_us" and "worst_us"), and
// marks for instruction counts, which on a shared machine are steadier than
// wall-clock time. scripts/bench.sh --instructions runs a benchmark under
// callgrind with collection off at start; only the stretches inside a
// CountedStretch are counted, and BRINDLE_BENCH_ITERATIONS fixes the number
// of iterations (one run, no estimate), so the total divides exactly.
// Outside valgrind a mark costs a few instructions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BRINDLE_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define BRINDLE_TOGGLE_COLLECT() ((void)0)
#endif

namespace bench {

// Instructions are counted from construction to destruction.
struct CountedStretch {
  CountedStretch() { BRINDLE_TOGGLE_COLLECT(); }
  ~CountedStretch() { BRINDLE_TOGGLE_COLLECT(); }
  CountedStretch(const CountedStretch&) = delete;
  CountedStretch& operator=(const CountedStretch&) = delete;
};

// BRINDLE_BENCH_ITERATIONS as a number, or 0 when unset.
inline long FixedIterationCount() {
  const char* text = std::getenv("BRINDLE_BENCH_ITERATIONS");
  const long n = text ? std::strtol(text, nullptr, 10) : 0;
  return n > 0 ? n : 0;
}

// For ->Apply(): a fixed iteration count when BRINDLE_BENCH_ITERATIONS is set.
inline void FixedIterations(benchmark::internal::Benchmark* b) {
  if (const long n = FixedIterationCount()) b->Iterations(n);
}

// A minimum time, or the fixed count (the runner takes one or the other).
inline void MinTimeOrFixed(benchmark::internal::Benchmark* b, double seconds) {
  if (const long n = FixedIterationCount()) {
    b->Iterations(n);
  } else {
    b->MinTime(seconds);
  }
}

// Median and worst of the measured stretches, and how many there were.
inline void ReportFrames(benchmark::State& state, std::vector<double> us) {
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us.empty() ? 0.0 : us[us.size() / 2];
  state.counters["worst_us"] = us.empty() ? 0.0 : us.back();
  state.counters["stretches"] = static_cast<double>(us.size());
}

}  // namespace bench
