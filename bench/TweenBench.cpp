// The tween library's frame update: 1,000 running tweens per frame, with and
// without turnover (finished tweens replaced by new ones every frame, as the
// interface players do). With recycling on a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.hpp"
#include "platform/Scene.hpp"
#include "platform/tween/Tweens.hpp"

namespace {

using namespace Platform;

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// Member order matters: tweens is obtained from scene, so scene must be declared first. The
// targets are pointers to transforms of objects the scene created, so they may be used only while
// the Bed lives.
struct Bed {
  Scene scene;
  Tweens& tweens = scene.service<Tweens>();
  std::vector<Transform*> targets;

  explicit Bed(bool recycling) {
    tweens.init(recycling, true, TweenLogLevel::Default);
    tweens.reserve(recycling ? kTweens : 0);
    targets.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) targets.push_back(&scene.createObject("t")->transform());
  }
};

void BM_Frame1000RunningTweens(benchmark::State& state) {
  Bed bed(true);
  for (int i = 0; i < kTweens; ++i) {
    // Lengths run from 1.0 s to 1.999 s and the eases rotate by index, so the tweens are neither
    // in step nor all on one curve. Looping without end keeps all 1,000 running, which is why this
    // benchmark needs no refill.
    bed.tweens.localPosition(*bed.targets[i], {1, 2, 3}, 1.0f + 0.001f * i)
        .setEase(static_cast<Ease>(i % kEaseCount))
        .setLoops(-1, LoopType::Yoyo);
  }
  for (int i = 0; i < 10; ++i) bed.tweens.update(kFrame);
  Bench::AllocationScope allocs(state);
  for (auto _ : state) bed.tweens.update(kFrame);
  allocs.finish("a frame of 1,000 running tweens");
}
BENCHMARK(BM_Frame1000RunningTweens);

// Tweens of 0.1 to 0.5 s: every frame some finish and are made again.
void runTurnover(benchmark::State& state, bool recycling) {
  Bed bed(recycling);
  std::vector<Tween> running(kTweens);
  // Each slot keeps its tween until that is no longer active, then gets a new one on the same
  // target. The first call fills all the slots. With the delay, slot 0 lasts 0.11 s, about 7
  // frames, and slot 999 lasts 0.5096 s, about 31, so endings are spread over many frames.
  auto refill = [&] {
    for (int i = 0; i < kTweens; ++i) {
      if (running[i].active()) continue;
      running[i] = bed.tweens.localScale(*bed.targets[i], {2, 2, 2}, 0.1f + 0.0004f * i)
                       .setEase(Ease::OutBack)
                       .setDelay(0.01f);
    }
  };
  // Sixty frames are one second, so even the longest tween has ended and been replaced before
  // counting starts.
  for (int i = 0; i < 60; ++i) {
    refill();
    bed.tweens.update(kFrame);
  }
  Bench::AllocationScope allocs(state);
  for (auto _ : state) {
    refill();
    bed.tweens.update(kFrame);
  }
  // Without recycling, allocations are expected, so that run only publishes its count as a figure
  // to compare.
  if (recycling) {
    allocs.finish("a frame of 1,000 tweens with turnover, recycling on");
  } else {
    state.counters["allocs"] = allocs.perIteration();
  }
}

void BM_Frame1000TweensWithTurnover(benchmark::State& state) {
  runTurnover(state, true);
}
BENCHMARK(BM_Frame1000TweensWithTurnover);

void BM_Frame1000TweensWithTurnoverNoRecycling(benchmark::State& state) {
  runTurnover(state, false);
}
BENCHMARK(BM_Frame1000TweensWithTurnoverNoRecycling);

// 100 sequences of 10 joined tweens, each rebuilt when it ends.
void BM_Frame100SequencesOf10WithTurnover(benchmark::State& state) {
  Bed bed(true);
  std::vector<Sequence> sequences(100);
  auto refill = [&] {
    for (int s = 0; s < 100; ++s) {
      if (sequences[s].active()) continue;
      sequences[s] = bed.tweens.sequence();
      for (int k = 0; k < 10; ++k) {
        // Sequence s owns targets s * 10 to s * 10 + 9, so sequence 99 ends at target 999 and no
        // two sequences share a transform.
        Transform& t = *bed.targets[s * 10 + k];
        // All ten tweens of a sequence have the same delay and length, so they end together. The
        // delay steps from 0 to 0.08 s with s % 5, giving sequences of 0.05 to 0.13 s that do not
        // all restart in the same frame.
        sequences[s].join(bed.tweens.localRotation(t, {0, 0, 90}, 0.05f).setDelay(0.02f * (s % 5)));
      }
    }
  };
  for (int i = 0; i < 120; ++i) {
    refill();
    bed.tweens.update(kFrame);
  }
  Bench::AllocationScope allocs(state);
  for (auto _ : state) {
    refill();
    bed.tweens.update(kFrame);
  }
  allocs.finish("a frame of 100 sequences of 10 tweens with turnover");
}
BENCHMARK(BM_Frame100SequencesOf10WithTurnover);

}  // namespace
