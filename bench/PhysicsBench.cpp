// One physics step of a cob being eaten: a kinematic body carrying 600 or
// 6,000 small seed triggers on rings, spinning and travelling its whole
// length past three mouth-sized tagged teeth. A seed the teeth touch is eaten
// as it turns past: its collider leaves the cob's compound. Every contact is
// delivered to components on both sides. A larger cob is a longer one at the
// same spacing, so the teeth meet as many seeds per step whatever its length;
// the 6,000-seed run reports its time per step over the 600-seed one
// ("x600"), which stays near 1 when the seeds away from the teeth cost
// nothing. When the cob has passed, the run pauses to put every seed back and
// the cob at its start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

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

// A seed eaten by the first tooth that touches it.
class EatenSeed : public Component {
 public:
  static inline uint64_t eaten = 0;

 protected:
  void onTriggerEnter(Collider& other) override {
    if (!other.gameObject().compareTag("Teeth")) return;
    if (auto* own = getComponent<Collider>(); own && own->enabled()) {
      own->setEnabled(false);
      ++eaten;
    }
  }
};

constexpr int kSeedsPerRing = 30;
constexpr float kRingSpacing = 0.1f;
constexpr float kCobRadius = 0.5f;
constexpr float kSeedRadius = 0.04f;
constexpr float kToothSize = 0.06f;
constexpr float kStep = 0.02f;
constexpr float kDegreesPerStep = 360.0f * kStep;
// A ring stays under the mouth (three teeth a ring apart) for more than one
// turn, so every seed meets a tooth.
constexpr float kTravelPerStep = 0.005f;

struct CobScene {
  Scene scene;
  PhysicsWorld& physics = scene.service<PhysicsWorld>();
  GameObject* cob = nullptr;
  std::vector<Collider*> seeds;
  float length = 0;
  float x = 0;

  explicit CobScene(int count) {
    physics.reserve(static_cast<size_t>(count) + 8, 256);
    scene.reserveComponents(2 * static_cast<size_t>(count) + 16);
    seeds.reserve(static_cast<size_t>(count));
    cob = scene.createObject("cob");
    cob->addComponent<Rigidbody>()->setKinematic(true);
    const int rings = (count + kSeedsPerRing - 1) / kSeedsPerRing;
    length = static_cast<float>(rings) * kRingSpacing;
    for (int i = 0; i < count; ++i) {
      int ring = i / kSeedsPerRing;
      float along = static_cast<float>(ring) * kRingSpacing;
      float a = glm::radians(360.0f * static_cast<float>(i % kSeedsPerRing) / kSeedsPerRing +
                             6.0f * static_cast<float>(ring % 2));
      GameObject* seed = scene.createObject("seed", &cob->transform());
      seed->transform().setLocalPosition(
          {along, kCobRadius * std::cos(a), kCobRadius * std::sin(a)});
      auto* c = seed->addComponent<SphereCollider>();
      c->setRadius(kSeedRadius);
      c->setTrigger(true);
      seed->addComponent<ContactCounter>();
      seed->addComponent<EatenSeed>();
      seeds.push_back(c);
    }
    for (int t = 0; t < 3; ++t) {
      GameObject* tooth = scene.createObject("tooth");
      tooth->tag = "Teeth";
      tooth->transform().setPosition(
          {(static_cast<float>(t) - 1) * kRingSpacing, kCobRadius + 0.03f, 0});
      auto* c = tooth->addComponent<BoxCollider>();
      c->setSize({kToothSize, kToothSize, kToothSize});
      c->setTrigger(true);
      tooth->addComponent<ContactCounter>();
    }
    restart();
  }

  // The front ring just before the mouth, every seed back on the cob.
  void restart() {
    for (Collider* c : seeds) c->setEnabled(true);
    x = 2 * kRingSpacing;
    cob->transform().setPosition({x, 0, 0});
    physics.physicsStep(kStep);
  }

  bool passed() const { return x < -length - 2 * kRingSpacing; }

  // Spin about the cob's axis and travel along it, front first, past the teeth.
  void physicsStep() {
    cob->transform().rotate({1, 0, 0}, kDegreesPerStep);
    x -= kTravelPerStep;
    cob->transform().setPosition({x, 0, 0});
    physics.physicsStep(kStep);
  }
};

using Clock = std::chrono::steady_clock;
double g_secondsPerStep600 = 0;

void BM_CobPhysicsStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CobScene cob(count);
  while (!cob.passed()) cob.physicsStep();  // warm up over a whole cob: capacities, pools
  cob.restart();
  const uint64_t contactsBefore = ContactCounter::total;
  const uint64_t eatenBefore = EatenSeed::eaten;
  uint64_t allocations = 0;
  int passes = 0;
  Clock::duration timed{};
  uint64_t mark = Bench::allocationCount();
  Clock::time_point segment = Clock::now();
  for (auto _ : state) {
    cob.physicsStep();
    if (cob.passed()) {
      timed += Clock::now() - segment;
      allocations += Bench::allocationCount() - mark;
      state.PauseTiming();
      ++passes;
      cob.restart();
      state.ResumeTiming();
      mark = Bench::allocationCount();
      segment = Clock::now();
    }
  }
  timed += Clock::now() - segment;
  allocations += Bench::allocationCount() - mark;

  const double steps = static_cast<double>(state.iterations());
  const double perStep = std::chrono::duration<double>(timed).count() / steps;
  const double allocsPerStep = static_cast<double>(allocations) / steps;
  state.counters["allocs"] = allocsPerStep;
  state.counters["seeds"] = count;
  state.counters["contacts/step"] =
      static_cast<double>(ContactCounter::total - contactsBefore) / steps;
  state.counters["eaten/step"] = static_cast<double>(EatenSeed::eaten - eatenBefore) / steps;
  state.counters["passes"] = passes;
  Bench::requireNoAllocations(state, allocsPerStep, "a physics step of a cob being eaten");
  if (count == 600) g_secondsPerStep600 = perStep;
  if (count == 6000 && g_secondsPerStep600 > 0) {
    state.counters["x600"] = perStep / g_secondsPerStep600;
  }
}
BENCHMARK(BM_CobPhysicsStep)->Arg(600)->Arg(6000);

}  // namespace
