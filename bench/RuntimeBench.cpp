// The runtime's hot paths: a frame of ticking components, an event raise, and
// routines resumed every frame. Each also reports allocations per iteration.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "platform/Event.hpp"
#include "platform/Scene.hpp"

namespace {

using namespace Platform;

class Ticker : public Component {
 public:
  float value = 0;

 protected:
  void update() override { value += time().deltaTime; }
  void fixedUpdate() override { value -= 0.001f; }
};

// Objects, components and the ten warm-up ticks all come before the AllocationScope, so the
// counted loop sees only steady frames.
void BM_FrameOf1000TickingComponents(benchmark::State& state) {
  Scene scene;
  scene.reserveComponents(1000);
  for (int i = 0; i < 1000; ++i) scene.createObject("ticker")->addComponent<Ticker>();
  for (int i = 0; i < 10; ++i) scene.tick(0.02f);  // warm up: start hooks, capacities
  Bench::AllocationScope allocs(state);
  for (auto _ : state) scene.tick(0.02f);
  allocs.finish("a frame of 1,000 ticking components");
}
BENCHMARK(BM_FrameOf1000TickingComponents);

class Listener : public Component {
 public:
  int calls = 0;
  // Adds the payload, not one. The benchmark raises 1, so calls matches the number of raises
  // received.
  void Handler(int v) { calls += v; }
};

void BM_RaiseTo10Subscribers(benchmark::State& state) {
  Scene scene;
  Event<int> event;
  for (int i = 0; i < 10; ++i) {
    auto* l = scene.createObject("listener")->addComponent<Listener>();
    event.subscribe(l, &Listener::Handler);
  }
  // One raise before the scope opens keeps any first-raise setup out of the counted loop.
  event.raise(1);
  Bench::AllocationScope allocs(state);
  for (auto _ : state) event.raise(1);
  allocs.finish("an event raise to 10 subscribers");
}
BENCHMARK(BM_RaiseTo10Subscribers);

class Looper : public Component {
 public:
  int frames = 0;

 protected:
  void awake() override { startRoutine(loop()); }

 private:
  // Never returns: each resume adds one to frames and suspends again. The coroutine started in
  // awake therefore serves the whole run, and the measured frames resume routines without starting
  // new ones.
  Routine loop() {
    for (;;) {
      ++frames;
      co_await NextFrame{};
    }
  }
};

void BM_FrameResuming1000Routines(benchmark::State& state) {
  Scene scene;
  // Room for the routines is reserved before awake starts them, and the ten ticks below let each
  // one settle into its loop before counting begins.
  scene.routines().reserve(1000);
  scene.reserveComponents(1000);
  for (int i = 0; i < 1000; ++i) scene.createObject("looper")->addComponent<Looper>();
  for (int i = 0; i < 10; ++i) scene.tick(0.02f);
  Bench::AllocationScope allocs(state);
  for (auto _ : state) scene.tick(0.02f);
  allocs.finish("a frame resuming 1,000 routines");
}
BENCHMARK(BM_FrameResuming1000Routines);

}  // namespace
