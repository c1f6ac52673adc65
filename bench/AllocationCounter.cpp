/*
 * Replaces the global new and delete operators with malloc-backed ones that count each new, and
 * supplies the benchmark main. A benchmark compares the running count before and after its loop
 * and passes the rate here. A rate above zero sets a flag, which main turns into exit code 1 once
 * the benchmarks have run.
 */
#include "AllocationCounter.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
bool g_failed = false;
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory, so zero bytes become one.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace Bench {

uint64_t allocationCount() {
  return g_allocations.load(std::memory_order_relaxed);
}

void requireNoAllocations(benchmark::State& state, double perIteration, const char* what) {
  if (perIteration > 0.0) {
    // SkipWithError marks just this benchmark's result; the flag survives until main picks the
    // exit code.
    g_failed = true;
    std::fprintf(stderr, "bench: %s allocates %.3f times per iteration in steady state\n", what,
                 perIteration);
    state.SkipWithError("allocates in steady state");
  }
}

bool failed() {
  return g_failed;
}

}  // namespace Bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return Bench::failed() ? 1 : 0;
}
