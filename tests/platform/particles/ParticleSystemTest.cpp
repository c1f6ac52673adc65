#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/particles/ParticleSimulation.hpp"
#include "platform/particles/ParticleSystem.hpp"

namespace {

using namespace Platform;

// Frames of a quarter second add up exactly in binary floating point.
constexpr float kParticleFrame = 0.25f;

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { Random::seed(7); }

  // A system that does nothing by itself: no emission over time, not playing.
  ParticleSystem* makeSystem(const char* name = "ps", Transform* parent = nullptr) {
    auto* ps = scene.createObject(name, parent)->addComponent<ParticleSystem>();
    ps->stop(false);  // it played on being enabled
    ps->main.playOnAwake = false;
    ps->emission.rateOverTime = 0;
    return ps;
  }

  Scene scene;
  HeadlessDriver driver{scene, kParticleFrame};
};

TEST_F(ParticleSystemTest, EmitTakesTheGivenParametersAndTheRestFromTheSettings) {
  ParticleSystem* ps = makeSystem();
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->main.startLifetime = 2.0f;
  ps->main.startSize = 0.3f;
  ps->main.startSpeed = 4.0f;
  ps->shape.enabled = false;
  ps->transform().setPosition({1, 2, 3});
  ps->transform().setEulerAngles({0, 90, 0});

  ParticleSystem::EmitParams params;
  params.position = Vector3(5, 6, 7);
  params.rotation3D = Vector3(10, 20, 30);
  params.velocity = Vector3(0, 1, 0);
  ps->emit(params, 2);
  ps->emit(1);  // from the emitter: its position, along its +Z at the start speed
  ASSERT_EQ(ps->particleCount(), 3);
  for (int i = 0; i < 2; ++i) {
    const Particle& p = ps->particles()[static_cast<size_t>(i)];
    EXPECT_EQ(p.position, Vector3(5, 6, 7));
    EXPECT_EQ(p.rotation3D, Vector3(10, 20, 30));
    EXPECT_EQ(p.velocity, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(p.size, 0.3f);
    EXPECT_FLOAT_EQ(p.lifetime, 2.0f);
  }
  const Particle& own = ps->particles()[2];
  EXPECT_NEAR(glm::distance(own.position, Vector3(1, 2, 3)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(own.velocity, Vector3(4, 0, 0)), 0, 1e-5f);

  // Emitted particles live without the system playing: they move and die.
  EXPECT_FALSE(ps->isPlaying());
  driver.step(1);
  EXPECT_EQ(ps->particles()[0].position, Vector3(5, 6.25f, 7));
  driver.step(7);  // 2 seconds in all
  EXPECT_EQ(ps->particleCount(), 0);
}

// The frame's step, written one number at a time as a reference: every
// particle ages, falls and moves, and a dead one takes the last one's place.
std::vector<Particle> steppedOneAtATime(std::vector<Particle> live, Vector3 gravity, float dt) {
  for (size_t i = 0; i < live.size();) {
    Particle& p = live[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = live.back();
      live.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  return live;
}

bool sameParticleBits(const Particle& a, const Particle& b) {
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
  return same(a.position, b.position) && same(a.velocity, b.velocity) &&
         same(a.rotation3D, b.rotation3D) && same(a.color, b.color) && same(a.size, b.size) &&
         same(a.age, b.age) && same(a.lifetime, b.lifetime);
}

TEST_F(ParticleSystemTest, AFrameGivesEveryParticleTheBitsOfTheOneNumberStep) {
  ParticleSystem* ps = makeSystem();
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->main.gravityModifier = 0.37f;
  // Sizes of either zero, velocities of every sign and size, lifetimes that
  // end in the first, second and a later frame, out of order.
  const float sizes[] = {-0.0f, 0.0f, 1e-30f, 3.5f, 7.25f, -2.0f};
  const float lifetimes[] = {0.35f, 0.1f, 5.0f, 0.2f, 0.1f, 0.0f};
  for (int i = 0; i < 6; ++i) {
    ParticleSystem::EmitParams params;
    params.position = Vector3(0.1f * static_cast<float>(i), -1e7f, 3.0f / 7.0f);
    params.velocity = Vector3(-0.0f, 1e-3f * static_cast<float>(i), -123.456f);
    params.startSize = sizes[i];
    params.startLifetime = lifetimes[i];
    ps->emit(params, 1);
  }
  const Vector3 gravity(0, -9.81f * 0.37f, 0);
  std::vector<Particle> expected(ps->particles().begin(), ps->particles().end());
  for (const float dt : {0.1f, 0.1f, 1.0f / 60.0f}) {
    expected = steppedOneAtATime(expected, gravity, dt);
    ps->simulate(dt);
    ASSERT_EQ(ps->particles().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_TRUE(sameParticleBits(ps->particles()[i], expected[i])) << "particle " << i;
    }
  }
  EXPECT_EQ(ps->particleCount(), 2);
}

// A Local system's gravity follows its world rotation and the gravity
// setting from frame to frame: a parent turned, the system's own rotation set,
// the setting changed, and frames with nothing changed between them.
TEST_F(ParticleSystemTest, ALocalSystemsGravityFollowsItsRotationAndSettingEveryFrame) {
  Transform& holder = scene.createObject("holder")->transform();
  ParticleSystem* ps = makeSystem("local", &holder);
  ps->main.simulationSpace = ParticleSimulationSpace::Local;
  ps->main.gravityModifier = 0.5f;
  ParticleSystem::EmitParams params;
  params.position = Vector3(0);
  params.velocity = Vector3(0.25f, -0.0f, 1.0f);
  params.startLifetime = 100.0f;
  ps->emit(params, 1);
  const std::function<void()> changes[] = {
      [] {},
      [&] {
        holder.setEulerAngles({0, 0, 90});
      },
      [] {},
      [&] {
        ps->transform().setLocalEulerAngles({30, 0, 0});
      },
      [&] { ps->main.gravityModifier = 2.0f; },
      [] {},
      [&] {
        holder.setEulerAngles({0, 45, 0});
      },
  };
  std::vector<Particle> expected(ps->particles().begin(), ps->particles().end());
  for (size_t i = 0; i < std::size(changes); ++i) {
    changes[i]();
    const Vector3 gravity =
        glm::inverse(ps->transform().rotation()) * Vector3(0, -9.81f * ps->main.gravityModifier, 0);
    expected = steppedOneAtATime(expected, gravity, kParticleFrame);
    ps->simulate(kParticleFrame);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_TRUE(sameParticleBits(ps->particles()[0], expected[0])) << "frame " << i;
  }
}

// A particle placed and aimed by its caller makes nothing of the shape, but
// draws its numbers all the same: what is drawn after it (its own size and
// lifetime, the game's next number) is what a shaped emission would give.
TEST_F(ParticleSystemTest, AnAimedEmissionDrawsTheShapesNumbersAsAShapedOneDoes) {
  ParticleSystem* ps = makeSystem();
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->main.startSize = ParticleValue::between(0.1f, 0.9f);
  ps->main.startLifetime = ParticleValue::between(1.0f, 3.0f);
  for (ParticleShapeKind kind : {ParticleShapeKind::Sphere, ParticleShapeKind::Cone}) {
    ps->shape.enabled = true;
    ps->shape.kind = kind;
    ParticleSystem::EmitParams aimed;
    aimed.position = Vector3(1, 2, 3);
    aimed.velocity = Vector3(0, 1, 0);
    ParticleSystem::EmitParams placedOnly;
    placedOnly.position = aimed.position;
    Random::seed(11);
    ps->emit(aimed, 1);
    const float afterAimed = Random::value();
    Random::seed(11);
    ps->emit(placedOnly, 1);
    const float afterShaped = Random::value();
    ASSERT_EQ(ps->particleCount(), 2);
    const Particle& a = ps->particles()[0];
    const Particle& b = ps->particles()[1];
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.lifetime, b.lifetime);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.velocity, Vector3(0, 1, 0));
    EXPECT_EQ(afterAimed, afterShaped);
    ps->clear(false);
  }
}

TEST_F(ParticleSystemTest, StartColourModes) {
  Gradient twoColours({{{1, 0, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 1.0f}}, {{1, 0}}, GradientMode::Fixed);
  Gradient ramp({{{0, 0, 0, 1}, 0}, {{1, 1, 1, 1}, 1}}, {{1, 0}});

  {
    SCOPED_TRACE("constant");
    ParticleSystem* ps = makeSystem();
    ps->main.startColor = Color(0.2f, 0.4f, 0.6f, 0.8f);
    ps->emit(5);
    for (const Particle& p : ps->particles()) EXPECT_EQ(p.color, Color(0.2f, 0.4f, 0.6f, 0.8f));
  }
  {
    SCOPED_TRACE("random colour from a gradient");
    ParticleSystem* ps = makeSystem();
    ps->main.startColor = ParticleColor::randomColor(twoColours);
    ps->emit(64);
    std::set<std::tuple<float, float, float>> seen;
    for (const Particle& p : ps->particles()) seen.insert({p.color.r, p.color.g, p.color.b});
    EXPECT_EQ(seen, (std::set<std::tuple<float, float, float>>{{1, 0, 0}, {0, 0, 1}}));
  }
  {
    SCOPED_TRACE("gradient over the playback");
    ParticleSystem* ps = makeSystem();
    ps->main.duration = 2;
    ps->main.loop = false;
    ps->main.startLifetime = 10.0f;
    ps->main.startColor = ParticleColor::overPlayback(ramp);
    ps->emission.bursts = {{0.0f, 1}, {0.5f, 1}, {1.5f, 1}};
    ps->play();
    driver.step(8);
    ASSERT_EQ(ps->particleCount(), 3);
    EXPECT_FLOAT_EQ(ps->particles()[0].color.r, 0.0f);
    EXPECT_FLOAT_EQ(ps->particles()[1].color.r, 0.25f);
    EXPECT_FLOAT_EQ(ps->particles()[2].color.r, 0.75f);
  }
  {
    SCOPED_TRACE("an emit parameter overrides the mode");
    ParticleSystem* ps = makeSystem();
    ps->main.startColor = ParticleColor::randomColor(twoColours);
    ParticleSystem::EmitParams params;
    params.startColor = Colors::black;
    ps->emit(params, 1);
    EXPECT_EQ(ps->particles()[0].color, Colors::black);
  }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndEitherLetsParticlesFinishOrClearsThem) {
  for (auto behavior : {ParticleSystemStopBehavior::StopEmitting,
                        ParticleSystemStopBehavior::StopEmittingAndClear}) {
    bool clears = behavior == ParticleSystemStopBehavior::StopEmittingAndClear;
    SCOPED_TRACE(clears ? "and clear" : "emitting only");
    ParticleSystem* parent = makeSystem("parent");
    ParticleSystem* child = makeSystem("child", &parent->transform());
    ParticleSystem* grandchild = makeSystem("grandchild", &child->transform());
    for (ParticleSystem* ps : {parent, child, grandchild}) {
      ps->emission.rateOverTime = 8;
      ps->main.startLifetime = 1.0f;
    }
    parent->play();
    EXPECT_TRUE(grandchild->isPlaying());
    driver.step(2);
    ASSERT_EQ(grandchild->particleCount(), 4);

    parent->stop(true, behavior);
    for (ParticleSystem* ps : {parent, child, grandchild}) {
      EXPECT_FALSE(ps->isPlaying());
      EXPECT_FALSE(ps->isEmitting());
      EXPECT_EQ(ps->particleCount(), clears ? 0 : 4);
    }
    driver.step(3);  // no new particles; the first two reach their lifetime
    EXPECT_EQ(grandchild->particleCount(), clears ? 0 : 2);
    driver.step(1);
    EXPECT_FALSE(grandchild->isAlive());
  }

  // Without children only the system itself stops.
  ParticleSystem* parent = makeSystem("solo");
  ParticleSystem* child = makeSystem("child", &parent->transform());
  parent->play();
  parent->stop(false);
  EXPECT_FALSE(parent->isPlaying());
  EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleSystemTest, PlaybackOverCyclesEmitsBurstsOncePerCycleAndRateOverTime) {
  ParticleSystem* looping = makeSystem();
  looping->main.duration = 1;
  looping->main.startLifetime = 100.0f;
  looping->emission.bursts = {{0.0f, 3}, {0.5f, 2}};
  ParticleSystem* once = makeSystem();
  once->main.duration = 1;
  once->main.loop = false;
  once->main.startLifetime = 0.5f;
  once->emission.rateOverTime = 8;
  looping->play();
  once->play();

  driver.step(4);
  EXPECT_EQ(looping->particleCount(), 5);
  EXPECT_FALSE(once->isEmitting());
  EXPECT_TRUE(once->isPlaying());  // until its last particle has died
  EXPECT_EQ(once->particleCount(), 4);
  driver.step(8);
  EXPECT_EQ(looping->particleCount(), 15);
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_FALSE(once->isPlaying());

  // A playing system goes on when played again; a stopped one starts over.
  driver.step(2);
  EXPECT_EQ(looping->particleCount(), 18);
  looping->play();
  EXPECT_EQ(looping->playbackTime(), 0.5f);
  looping->stop();
  looping->play();
  EXPECT_EQ(looping->playbackTime(), 0.0f);
  driver.step(1);
  EXPECT_EQ(looping->particleCount(), 21);
}

TEST_F(ParticleSystemTest, CapacityBoundsTheLiveParticles) {
  ParticleSystem* ps = makeSystem();
  ps->main.maxParticles = 5;
  ps->emit(12);
  EXPECT_EQ(ps->particleCount(), 5);

  Log::Capture log;
  ps->main.maxParticles = ParticleSystem::maxCapacity + 1;
  ps->emit(1);
  ps->emit(1);
  EXPECT_EQ(log.countContaining("maxParticles"), 1u);
  EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleSystemTest, ExtremeRatesFillToCapacityAndDoNotStallEmission) {
  ParticleSystem* ps = makeSystem();
  ps->main.maxParticles = 10;
  ps->main.loop = true;
  ps->main.startLifetime = 100.0f;
  ps->emission.rateOverTime = 1e12f;  // far beyond what an int holds per frame
  ps->play();
  driver.step(1);
  EXPECT_EQ(ps->particleCount(), 10);

  ps->clear();
  ps->emission.rateOverTime = std::numeric_limits<float>::quiet_NaN();
  driver.step(1);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->emission.rateOverTime = 8;  // two a frame once the rate is sane again
  driver.step(1);
  EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleSystemTest, OnlyAnEnabledSystemOnAnActiveObjectRuns) {
  ParticleSystem* ps = makeSystem();
  ps->main.playOnAwake = true;
  ps->emit(3);
  ps->gameObject().setActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(scene.service<ParticleSimulation>().systems().empty());
  {
    Log::Capture log;
    ps->emit(1);
    ps->play();
    EXPECT_EQ(log.countContaining("ignored"), 2u);
    EXPECT_EQ(ps->particleCount(), 0);
  }
  ps->gameObject().setActive(true);  // plays on awake again
  EXPECT_TRUE(ps->isPlaying());

  // A copy takes the settings, not the particles.
  ps->emit(2);
  auto* copy = scene.instantiate(*ps);
  EXPECT_EQ(copy->particleCount(), 0);
  EXPECT_EQ(copy->main.playOnAwake, true);
  EXPECT_EQ(scene.service<ParticleSimulation>().systems().size(), 2u);
}

}  // namespace
