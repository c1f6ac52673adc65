// The two fields over real physics, one 0.02 s physics tick per frame, with
// static trigger boxes as the fields and dynamic spheres as the bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "auxiliary/BuoyancyFIeld.hpp"
#include "auxiliary/ForceField.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace {

using namespace Platform;

constexpr float kStep = 0.02f;

class ForceFieldsTest : public ::testing::Test {
 protected:
  template <class Field>
  Field* field(const Vector3& at, const Vector3& size) {
    GameObject* o = scene.createObject("field");
    o->transform().setPosition(at);
    auto* box = o->addComponent<BoxCollider>();
    box->setSize(size);
    box->setTrigger(true);
    return o->addComponent<Field>();
  }
  Rigidbody* body(const Vector3& at, const Vector3& velocity, float mass = 1.0f) {
    GameObject* o = scene.createObject("body");
    o->transform().setPosition(at);
    o->addComponent<SphereCollider>()->setRadius(0.25f);
    auto* b = o->addComponent<Rigidbody>();
    b->setMass(mass);
    b->setUseGravity(false);
    b->setVelocity(velocity);
    return b;
  }

  Scene scene;
  HeadlessDriver driver{scene, kStep};
};

TEST_F(ForceFieldsTest, BuoyancyGrowsByAThirdOfTheExponentInOneSecond) {
  auto* water = field<BuoyancyFIeld>({0, 0, 0}, {400, 400, 400});
  water->_buoyancyForce = 0.19f;  // with gravity's 9.81, a factor of 10
  Rigidbody* b = body({0, 0, 0}, {0, 0, 0});
  driver.step();  // the enter, whose lift acts over the next step
  EXPECT_NEAR(water->growthExponent(), 1.5f + kStep / 3, 1e-5f);
  auto gain = [&] {
    float before = b->velocity().y;
    driver.step();
    return b->velocity().y - before;
  };
  float first = gain();
  EXPECT_NEAR(first, std::exp(1.5f + kStep / 3) * 10.0f * kStep, 1e-3f);
  driver.step(49);
  float later = gain();  // from the lift of 50 ticks, one second, after the first
  EXPECT_NEAR(water->growthExponent(), 1.5f + 52 * kStep / 3, 1e-4f);
  EXPECT_NEAR(later / first, std::exp(50 * kStep / 3), 1e-3f);
  EXPECT_FLOAT_EQ(b->velocity().x, 0.0f);
}

TEST_F(ForceFieldsTest, LeavingCutsTheSpeedToAThirdAndTheNextBodyStartsWeaker) {
  auto* water = field<BuoyancyFIeld>({0, 0, 0}, {1, 1, 1});
  water->_buoyancyForce = -9.81f;  // no lift: the exit alone shows
  Rigidbody* b = body({0, 0, 0}, {1.5f, 3, -4.5f});
  driver.step();
  ASSERT_GT(water->growthExponent(), 1.5f);
  driver.runUntil([&] { return water->growthExponent() < 1.0f; }, 20);
  EXPECT_FLOAT_EQ(water->growthExponent(), 0.1f);
  EXPECT_NEAR(b->velocity().x, 0.5f, 1e-5f);
  EXPECT_NEAR(b->velocity().y, 1.0f, 1e-5f);
  EXPECT_NEAR(b->velocity().z, -1.5f, 1e-5f);
  body({0, 0, 0}, {0, 0, 0});
  driver.step();
  EXPECT_NEAR(water->growthExponent(), 0.1f + kStep / 3, 1e-6f);
}

TEST_F(ForceFieldsTest, ALongStayNeverMakesTheLiftInfinite) {
  auto* water = field<BuoyancyFIeld>({0, 0, 0}, {4, 4, 4});
  water->_buoyancyForce = 0.19f;
  Rigidbody* resting = body({0, 0, 0}, {0, 0, 0});
  resting->setKinematic(true);  // held in the field: forces do not move it
  driver.step(15000);           // five minutes: e to the exponent passes the float range
  EXPECT_TRUE(std::isfinite(std::exp(water->growthExponent()) * 10.0f));
  EXPECT_GT(water->growthExponent(), 80.0f);
  Rigidbody* dropped = body({0, 1, 0}, {0, 0, 0});
  driver.step(2);
  EXPECT_TRUE(std::isfinite(dropped->velocity().y));
  EXPECT_TRUE(std::isfinite(dropped->transform().position().y));
}

TEST_F(ForceFieldsTest, ABodyWithoutARigidBodyLeavesTheFieldAlone) {
  auto* water = field<BuoyancyFIeld>({0, 0, 0}, {4, 4, 4});
  GameObject* rock = scene.createObject("rock");
  rock->addComponent<SphereCollider>();
  driver.step(5);
  EXPECT_FLOAT_EQ(water->growthExponent(), 1.5f);
}

TEST_F(ForceFieldsTest, TheForceFieldCancelsHorizontalMotionAndPullsTowardItsCentre) {
  auto* pull = field<ForceField>({10, 0, 10}, {20, 20, 20});
  pull->_force = 5.0f;
  Rigidbody* offset = body({13, 5, 6}, {2, 1.5f, 7}, 2.0f);
  Rigidbody* above = body({10, 3, 10}, {0, -2, 0});
  driver.step();  // the enters come after the step, where the step left the bodies
  // The impulse of the offset to the centre, over the mass; the body's own
  // horizontal velocity is gone.
  Vector3 d = Vector3(10, 0, 10) - offset->transform().position();
  ASSERT_NEAR(d.x, -3.0f, 0.1f);
  ASSERT_NEAR(d.z, 4.0f, 0.2f);
  EXPECT_NEAR(offset->velocity().x, d.x * 5.0f * kStep / 2.0f, 1e-5f);
  EXPECT_NEAR(offset->velocity().y, 1.5f, 1e-5f);
  EXPECT_NEAR(offset->velocity().z, d.z * 5.0f * kStep / 2.0f, 1e-5f);
  driver.step(10);  // stays: straight above the centre, nothing pushes
  EXPECT_EQ(above->velocity().x, 0.0f);
  EXPECT_EQ(above->velocity().z, 0.0f);
  EXPECT_NEAR(above->velocity().y, -2.0f, 1e-5f);
}

}  // namespace
