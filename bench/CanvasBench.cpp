// The interface's share of a frame: the canvas pass (layout, culling,
// transforms) over a screenful of elements, and a tap routed through the
// event system to a button. Reports allocations per frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/HorizontalLayoutGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutElement.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIGroup.hpp"

namespace {

using namespace Platform;

// Both anchors sit at {0, 0}, so centre and size alone place the element, whatever its parent's
// size.
GameObject* element(Scene& scene, GameObject* parent, Vector2 centre, Vector2 size) {
  GameObject* o = scene.createObject("e", &parent->transform());
  auto* r = o->addComponent<RectTransform>();
  r->setAnchors({0, 0}, {0, 0});
  r->setAnchoredPosition(centre);
  r->setSizeDelta(size);
  o->addComponent<Image>();
  return o;
}

void BM_InterfaceFrameWithATap(benchmark::State& state) {
  Scene scene;
  HeadlessDriver driver(scene);
  GameObject* root = scene.createObject("Canvas");
  root->addComponent<Canvas>();
  // Centred at {540, 960}, the panel spans 0 to 1080 by 0 to 1920, so its children's positions
  // read as canvas positions.
  GameObject* panel = element(scene, root, {540, 960}, {1080, 1920});
  panel->addComponent<UIGroup>()->setAlpha(0.9f);
  // Centres run from x = 50 to 1025 in steps of 25; at 40 wide, neighbours overlap by 15.
  for (int i = 0; i < 40; ++i) {
    element(scene, panel, {50.0f + 25 * i, 1500}, {40, 40})
        ->getComponent<Image>()
        ->setFillAmount(0.5f);
  }
  GameObject* row = element(scene, panel, {540, 1800}, {1000, 80});
  row->addComponent<HorizontalLayoutGroup>()->spacing = 4;
  // The row's layout group spaces these: ten of 60 with nine gaps of 4 take 636 of its 1000.
  for (int i = 0; i < 10; ++i) element(scene, row, {0, 0}, {60, 60})->addComponent<LayoutElement>();
  auto* button = element(scene, panel, {540, 300}, {300, 120})->addComponent<Button>();
  int clicks = 0;
  button->onClick.subscribe([&clicks] { ++clicks; });

  Input& input = driver.input();
  bool down = false;
  // Press and release alternate at the button's centre, so a full tap takes two frames.
  auto frame = [&] {
    if (down) {
      input.touchEnded(0, {540, 300});
    } else {
      input.touchBegan(0, {540, 300});
    }
    down = !down;
    driver.step();
  };
  // Being even, 20 leaves the pointer up, so the timed loop opens with a press.
  for (int i = 0; i < 20; ++i) frame();  // warm up: capacities, meshes
  // Created after the warm-up because it records the starting count when constructed.
  Bench::AllocationScope allocs(state);
  for (auto _ : state) frame();
  allocs.finish("an interface frame with a tap");
  benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_InterfaceFrameWithATap);

}  // namespace
