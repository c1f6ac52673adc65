// Pointer input fed faster than a frame can take it: a finger pressed and
// lifted twice a frame changes state once a frame, so its later events wait
// and the backlog grows by one a frame, while other fingers move. A frame's
// cost must not grow with how long the run has gone on (the backlog's
// length): the same frame is timed after 1,000, 10,000 and 100,000 frames.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "platform/Scene.hpp"
#include "platform/input/Input.hpp"

namespace {

using namespace Platform;

// One frame's feed: finger 0 down and up, 98 moves of fingers 1 to 7.
void feedFrame(Input& input, int frame) {
  const Vector2 at{100.0f + static_cast<float>(frame % 50), 200.0f};
  input.touchBegan(0, at);
  input.touchEnded(0, at);
  for (int i = 0; i < 98; ++i) {
    input.touchMoved(1 + i % 7, {at.x + static_cast<float>(i), at.y});
  }
}

void BM_FrameOfDeferredPointerInput(benchmark::State& state) {
  Scene scene;
  Input& input = scene.service<Input>();
  for (int f = 1; f <= 7; ++f) input.touchBegan(f, {50, 50});
  const int frames = static_cast<int>(state.range(0));
  int frame = 0;
  for (; frame < frames; ++frame) {
    feedFrame(input, frame);
    scene.tick(1.0f / 60.0f);
  }
  Bench::AllocationScope allocs(state);
  for (auto _ : state) {
    feedFrame(input, frame++);
    scene.tick(1.0f / 60.0f);
  }
  // The backlog grows for as long as the input outruns the frames, so its
  // storage grows now and then: reported, not required to be zero.
  state.counters["allocs"] = allocs.perIteration();
  state.counters["waiting"] = static_cast<double>(frame);
}
BENCHMARK(BM_FrameOfDeferredPointerInput)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
