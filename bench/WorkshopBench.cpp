// One frame of the workshop screen as a developer plays it: balls dropping
// through the buoyancy and force fields (contacts, lifts and pulls on every
// physics tick), the finger held so the peel grows, a tap on the ingredient
// pair every half second (two ray-cast picks, their tweens), and every pick
// and drop played through the SoundManager, its copies overlapping up to the
// per-clip cap and then recycled.
//
// The frame in which a full peel falls off copies the peel template (content
// being loaded, once every two seconds of holding), and the one after starts
// the new peel's routines: their allocations are counted apart ("peelAllocs"),
// their time is not. Every other frame must allocate nothing ("allocs"), the
// physics engine's pair caches as balls start and stop touching and the
// tweens of the bumps included.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "AllocationCounter.hpp"
#include "auxiliary/PeelController.hpp"
#include "feedback/SoundManager.hpp"
#include "game/screens/Screens.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/device/Screen.hpp"
#include "platform/render/Camera.hpp"

namespace {

using namespace Platform;

void BM_WorkshopFrame(benchmark::State& state) {
  Screen::resetSize();
  Scene scene;
  Game::buildScreen("workshop", scene);
  HeadlessDriver driver(scene, 1.0f / 60.0f);
  driver.step();
  Vector3 pair = Camera::main()->worldToScreenPoint({0, 6.2f, -4});
  Vector2 tapAt(pair.x, pair.y);
  Vector2 holdAt(Screen::size().x * 0.5f, Screen::size().y * 0.3f);
  int frame = 0;
  // One frame of play: the held finger lifts to tap the pair every 30 frames.
  auto play = [&] {
    switch (frame++ % 30) {
      case 0:
        driver.input().touchEnded(0, holdAt);
        break;
      case 1:
        driver.input().touchBegan(0, tapAt);
        break;
      case 2:
        driver.input().touchEnded(0, tapAt);
        break;
      case 3:
        driver.input().touchBegan(0, holdAt);
        break;
      default:
        break;
    }
    driver.step();
  };
  // Every ball in the air, every sound copy made, every list at its size.
  for (int i = 0; i < 900; ++i) play();

  std::uint64_t counted = 0, turnAllocations = 0;
  std::int64_t steadyFrames = 0, turnFrames = 0;
  int sinceTurn = 2;
  for (auto _ : state) {
    PeelObject* peel = PeelController::Instance()->current();
    std::uint64_t before = Bench::allocationCount();
    play();
    std::uint64_t made = Bench::allocationCount() - before;
    sinceTurn = PeelController::Instance()->current() == peel ? sinceTurn + 1 : 0;
    if (sinceTurn > 1) {
      counted += made;
      ++steadyFrames;
    } else {
      turnAllocations += made;
      ++turnFrames;
    }
  }
  double perFrame =
      steadyFrames ? static_cast<double>(counted) / static_cast<double>(steadyFrames) : 0.0;
  state.counters["allocs"] = perFrame;
  state.counters["peelAllocs"] =
      turnFrames ? static_cast<double>(turnAllocations) / static_cast<double>(turnFrames) : 0.0;
  Bench::requireNoAllocations(state, perFrame, "a workshop frame");
}
BENCHMARK(BM_WorkshopFrame);

// Frames of a scene whose content asks the SoundManager for sounds faster
// than they end: three requests a frame over two clips, so copies overlap,
// idle ones are restarted, the per-clip cap recycles the oldest, and every
// count of playing ends on time. After the copies exist, none of it
// allocates.
void BM_SoundManagerOverlappingPlays(benchmark::State& state) {
  Scene scene;
  auto* manager = scene.createObject("Sounds")->addComponent<SoundManager>();
  for (auto [clip, length] : {std::pair{"pop", 0.1f}, std::pair{"hum", 0.5f}}) {
    GameObject* t = scene.createTemplate(clip);
    manager->audioSources.emplace_back(
        t->addComponent<AudioSource>(std::make_shared<AudioClip>(clip, length)));
  }
  HeadlessDriver driver(scene, 1.0f / 60.0f);
  int frame = 0;
  auto play = [&] {
    manager->PlaySound("pop", false);
    manager->PlaySound("pop", false);
    if (frame++ % 4 == 0) manager->PlaySound("hum", true);
    driver.step();
  };
  for (int i = 0; i < 120; ++i) play();
  Bench::AllocationScope allocations(state);
  for (auto _ : state) play();
  allocations.finish("a frame of overlapping sound requests");
}
BENCHMARK(BM_SoundManagerOverlappingPlays);

}  // namespace
