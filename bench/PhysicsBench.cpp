// One physics step of a cob: a kinematic body carrying 60, 600 or 6,000 small
// seed triggers, spinning and travelling past three tagged teeth, with every
// contact delivered to components on both sides. Seeds are packed at the same
// spacing whatever their number, so a larger cob only adds seeds far from the
// teeth; the 6,000-seed run reports its time per step over the 600-seed one
// ("x600"), which stays near 1 when those seeds cost nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "AllocationCounter.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace {

using namespace Platform;

class ContactCounter : public Component {
 public:
  static inline uint64_t total = 0;

 protected:
  void onTriggerEnter(Collider& other) override { count(other); }
  void onTriggerStay(Collider& other) override { count(other); }
  void onTriggerExit(Collider& other) override { count(other); }

 private:
  static void count(Collider& other) {
    if (other.gameObject().compareTag("Teeth") || other.isTrigger()) ++total;
  }
};

constexpr int kSeedsPerRing = 30;
constexpr float kRingSpacing = 0.1f;
constexpr float kCobRadius = 0.5f;
constexpr float kSeedRadius = 0.04f;
constexpr float kStep = 0.02f;
constexpr float kDegreesPerStep = 360.0f * kStep;

struct CobScene {
  Scene scene;
  PhysicsWorld& physics = scene.service<PhysicsWorld>();
  GameObject* cob = nullptr;
  int step = 0;

  explicit CobScene(int seeds) {
    physics.reserve(static_cast<size_t>(seeds) + 8, 256);
    scene.reserveComponents(2 * static_cast<size_t>(seeds) + 16);
    cob = scene.createObject("cob");
    cob->addComponent<Rigidbody>()->setKinematic(true);
    int rings = (seeds + kSeedsPerRing - 1) / kSeedsPerRing;
    for (int i = 0; i < seeds; ++i) {
      int ring = i / kSeedsPerRing;
      float x = (static_cast<float>(ring) - static_cast<float>(rings - 1) / 2) * kRingSpacing;
      float a = glm::radians(360.0f * static_cast<float>(i % kSeedsPerRing) / kSeedsPerRing +
                             6.0f * static_cast<float>(ring % 2));
      GameObject* seed = scene.createObject("seed", &cob->transform());
      seed->transform().setLocalPosition({x, kCobRadius * std::cos(a), kCobRadius * std::sin(a)});
      auto* c = seed->addComponent<SphereCollider>();
      c->setRadius(kSeedRadius);
      c->setTrigger(true);
      seed->addComponent<ContactCounter>();
    }
    for (int t = 0; t < 3; ++t) {
      GameObject* tooth = scene.createObject("tooth");
      tooth->tag = "Teeth";
      tooth->transform().setPosition(
          {(static_cast<float>(t) - 1) * kRingSpacing, kCobRadius + 0.05f, 0});
      auto* c = tooth->addComponent<BoxCollider>();
      c->setSize({0.06f, 0.06f, 0.06f});
      c->setTrigger(true);
      tooth->addComponent<ContactCounter>();
    }
  }

  // Spin about the cob's axis and travel to and fro along it, past the teeth.
  void physicsStep() {
    ++step;
    cob->transform().rotate({1, 0, 0}, kDegreesPerStep);
    cob->transform().setPosition({0.5f * kRingSpacing * std::sin(0.1f * step), 0, 0});
    physics.physicsStep(kStep);
  }
};

double g_secondsPerStep600 = 0;

void BM_CobPhysicsStep(benchmark::State& state) {
  const int seeds = static_cast<int>(state.range(0));
  CobScene cob(seeds);
  for (int i = 0; i < 500; ++i) cob.physicsStep();  // warm up: capacities, pools
  uint64_t contactsBefore = ContactCounter::total;
  auto begin = std::chrono::steady_clock::now();
  Bench::AllocationScope allocs(state);
  for (auto _ : state) cob.physicsStep();
  allocs.finish("a physics step of a cob past the teeth");
  auto end = std::chrono::steady_clock::now();

  double steps = static_cast<double>(state.iterations());
  double perStep = std::chrono::duration<double>(end - begin).count() / steps;
  state.counters["seeds"] = seeds;
  state.counters["contacts/step"] =
      static_cast<double>(ContactCounter::total - contactsBefore) / steps;
  if (seeds == 600) g_secondsPerStep600 = perStep;
  if (seeds == 6000 && g_secondsPerStep600 > 0) {
    state.counters["x600"] = perStep / g_secondsPerStep600;
  }
}
BENCHMARK(BM_CobPhysicsStep)->Arg(60)->Arg(600)->Arg(6000);

}  // namespace
