// Counts calls of the global operator new in the benchmark binary, so a
// benchmark can report (and fail on) allocations in a steady-state path.
#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace Bench {

uint64_t allocationCount();

// Marks the run as failed (the binary exits non-zero) when a path that must
// not allocate did.
void requireNoAllocations(benchmark::State& state, double perIteration, const char* what);

// Counts allocations over the timed loop of a benchmark and reports them per
// iteration as the counter "allocs".
class AllocationScope {
 public:
  explicit AllocationScope(benchmark::State& state) : state_(state), start_(allocationCount()) {}
  double perIteration() const {
    auto n = state_.iterations();
    return n ? static_cast<double>(allocationCount() - start_) / static_cast<double>(n) : 0.0;
  }
  // Reports the counter and requires zero.
  void finish(const char* what) {
    double per = perIteration();
    state_.counters["allocs"] = per;
    requireNoAllocations(state_, per, what);
  }

 private:
  benchmark::State& state_;
  uint64_t start_;
};

}  // namespace Bench
