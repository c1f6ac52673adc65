// Rigid bodies through real engine worlds: force modes, gravity and write-back,
// kinematic motion, solids against triggers, and the guarded setters.
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/physics/PhysicsFixtures.hpp"
#include "support/CountingAssertHook.hpp"

namespace {

using namespace Platform;
using namespace PhysicsTest;

constexpr float kStep = 0.02f;

TEST(Rigidbody, ForceModesChangeVelocityByTheirRule) {
  struct Case {
    ForceMode mode;
    float before;  // x velocity right after addForce, before any step
    float after;   // after one step
  };
  // A push of 4 along x on a body of mass 2, over one step of 0.02 s.
  const Case cases[] = {
      {ForceMode::Force, 0.0f, 4.0f / 2 * kStep},
      {ForceMode::Acceleration, 0.0f, 4.0f * kStep},
      {ForceMode::Impulse, 4.0f / 2, 4.0f / 2},
      {ForceMode::VelocityChange, 4.0f, 4.0f},
  };
  for (const Case& c : cases) {
    World w;
    Rigidbody* rb = w.body(w.object("body", {0, 0, 0}), false);
    rb->setMass(2);
    rb->setUseGravity(false);
    w.step();
    rb->addForce({4, 0, 0}, c.mode);
    EXPECT_NEAR(rb->velocity().x, c.before, 1e-5f) << static_cast<int>(c.mode);
    w.step();
    EXPECT_NEAR(rb->velocity().x, c.after, 1e-5f) << static_cast<int>(c.mode);
    w.step();  // forces last one step
    EXPECT_NEAR(rb->velocity().x, c.after, 1e-5f) << static_cast<int>(c.mode);
    EXPECT_NEAR(rb->transform().position().x, c.after * kStep * 2, 1e-5f);
  }
}

TEST(Rigidbody, GravityPullsDynamicBodiesAndTheirTransformsFollow) {
  World w;
  Rigidbody* falling = w.body(w.object("falling", {0, 10, 0}), false);
  Rigidbody* floating = w.body(w.object("floating", {3, 10, 0}), false);
  floating->setUseGravity(false);
  w.driver.step(10);
  // Semi-implicit Euler: the velocity first, then the position with it.
  EXPECT_NEAR(falling->velocity().y, -9.81f * 10 * kStep, 1e-4f);
  EXPECT_NEAR(falling->transform().position().y, 10 - 9.81f * kStep * kStep * 55, 1e-4f);
  EXPECT_EQ(floating->transform().position(), Vector3(3, 10, 0));

  w.physics().setGravity({2, 0, 0});
  Vector3 v = falling->velocity();
  w.step();
  EXPECT_NEAR(falling->velocity().x, v.x + 2 * kStep, 1e-5f);
  EXPECT_NEAR(falling->velocity().y, v.y, 1e-5f);
}

TEST(Rigidbody, KinematicBodiesFollowTheirTransformAndReportThatMotion) {
  World w;
  GameObject* o = w.object("lift", {0, 0, 0});
  Rigidbody* lift = w.body(o, true);
  w.box(o, {1, 1, 1}, false);
  w.step();
  for (int i = 1; i <= 3; ++i) {
    o->transform().setPosition({0.1f * static_cast<float>(i), 0, 0});
    w.step();
    EXPECT_NEAR(lift->velocity().x, 0.1f / kStep, 1e-3f);
  }
  EXPECT_NEAR(o->transform().position().x, 0.3f, 1e-6f) << "never written back";
  lift->addForce({100, 0, 0}, ForceMode::VelocityChange);
  lift->setVelocity({0, 50, 0});
  w.step();
  EXPECT_NEAR(o->transform().position().x, 0.3f, 1e-6f);
  EXPECT_NEAR(glm::length(lift->velocity()), 0.0f, 1e-3f) << "at rest, whatever was pushed";

  // Released, it keeps the motion it was given.
  o->transform().setPosition({0.4f, 0, 0});
  w.step();
  lift->setKinematic(false);
  lift->setUseGravity(false);
  w.step();
  EXPECT_NEAR(o->transform().position().x, 0.4f + 0.1f, 1e-3f);
}

TEST(Rigidbody, SolidsStopDynamicBodiesAndTriggersLetThemThrough) {
  World w;
  w.box(w.object("floor", {0, 0, 0}), {10, 1, 10}, false);
  GameObject* field = w.object("field", {7, 0, 0});
  w.box(field, {1, 1, 10}, true);
  GameObject* held = w.object("held", {0, 1.5f, 0});
  Rigidbody* heldBody = w.body(held, false);
  w.sphere(held, 0.5f, false);
  GameObject* dropped = w.object("dropped", {7, 1.5f, 0});
  w.body(dropped, false);
  w.sphere(dropped, 0.5f, false);
  w.journal(field);

  w.driver.step(100);
  EXPECT_NEAR(held->transform().position().y, 1.0f, 0.05f) << "rests on the floor";
  EXPECT_NEAR(heldBody->velocity().y, 0.0f, 0.05f);
  EXPECT_LT(dropped->transform().position().y, -10.0f) << "fell through the trigger";
  ASSERT_GE(w.lines.size(), 2u);
  EXPECT_EQ(w.lines.front(), "enter field<dropped");
  EXPECT_EQ(w.lines.back(), "exit field<dropped");
}

TEST(Rigidbody, MovingADynamicBodysTransformTeleportsIt) {
  World w;
  GameObject* o = w.object("ball", {0, 0, 0});
  Rigidbody* ball = w.body(o, false);
  ball->setUseGravity(false);
  ball->setVelocity({1, 0, 0});
  w.step();
  o->transform().setPosition({10, 0, 0});
  w.step();
  EXPECT_NEAR(o->transform().position().x, 10 + kStep, 1e-5f);
  EXPECT_NEAR(ball->velocity().x, 1.0f, 1e-5f) << "a teleport keeps the velocity";
}

TEST(Rigidbody, BadMassIsRefusedAndValuesSetWhileDisabledApplyOnEnable) {
  World w;
  GameObject* o = w.object("body", {0, 0, 0});
  Rigidbody* rb = w.body(o, false);
  rb->setMass(3);
  {
    CornTest::CountingAssertHook misuse;
    Log::Capture capture;
    rb->setMass(0);
    rb->setMass(-1);
    EXPECT_EQ(capture.countContaining("mass must be positive"), 2u);
  }
  EXPECT_EQ(rb->mass(), 3.0f);

  rb->setEnabled(false);
  rb->setUseGravity(false);
  rb->setVelocity({0, 0, 2});
  rb->addForce({0, 0, 3}, ForceMode::Impulse);  // counts: 1 more
  rb->addForce({0, 0, 100}, ForceMode::Force);  // no step to act over
  EXPECT_EQ(rb->velocity(), Vector3(0, 0, 3));
  rb->setEnabled(true);
  w.step();
  EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-5f);
  EXPECT_NEAR(o->transform().position().z, 3 * kStep, 1e-5f);
}

}  // namespace

namespace {

// A body given to an object whose children's colliders are already in the
// world takes them along; one given as its object comes alive (before its
// children do) takes the children that come alive after it.
TEST(Rigidbody, ABodyTakesAlongTheCollidersAlreadyBelowItAndThoseThatComeAliveAfterIt) {
  for (bool childrenFirst : {true, false}) {
    World w;
    GameObject* holder = w.object("holder", {0, 0, 0});
    GameObject* tooth = w.object("tooth", {0, 0, 0}, &holder->transform());
    w.sphere(tooth, 0.2f, true);
    w.journal(tooth);
    GameObject* seed = w.object("seed", {0, 0, 0});
    w.box(seed, {0.2f, 0.2f, 0.2f}, false);
    if (childrenFirst) {
      EXPECT_EQ(w.step(), (std::vector<std::string>{"enter tooth<seed"}));
      w.body(holder, true);
    } else {
      holder->setActive(false);
      w.body(holder, true);
      holder->setActive(true);
      EXPECT_EQ(w.step(), (std::vector<std::string>{"enter tooth<seed"}));
    }
    w.step();
    // Carried by the body, the tooth leaves the seed behind.
    holder->transform().setPosition({5, 0, 0});
    EXPECT_EQ(w.step(), (std::vector<std::string>{"exit tooth<seed"})) << childrenFirst;
    EXPECT_EQ(tooth->getComponent<Collider>()->attachedRigidbody(),
              holder->getComponent<Rigidbody>());
  }
}

}  // namespace

namespace {

// What one run of the spinning, travelling body below saw, step by step.
struct KinematicRunLog {
  std::vector<std::string> contacts;
  std::vector<Vector3> seen;  // velocities, ray hits, the pushed ball
};

// A kinematic body with a solid part and a trigger spins and travels past a
// trigger tooth, its velocity read only now and then, after it was moved
// again and a ray crossed it; it is let go (dynamic) after steps whose
// velocity nobody read, and a dynamic ball joins later. `distantDynamic` adds
// a dynamic body far away from it all from the start, so every step goes
// through the engine in full.
KinematicRunLog runKinematicPast(bool distantDynamic) {
  World w;
  GameObject* cob = w.object("cob", {0, 0, 0});
  Rigidbody* rb = w.body(cob, true);
  w.box(cob, {0.5f, 0.5f, 2}, false);
  GameObject* seed = w.object("seed", {0, 0, 0.6f}, &cob->transform());
  w.sphere(seed, 0.3f, true);
  GameObject* tooth = w.object("tooth", {1.2f, 0, 0.5f});
  w.box(tooth, {0.4f, 0.4f, 0.4f}, true);
  w.journal(tooth);
  if (distantDynamic) {
    GameObject* far = w.object("far", {500, 500, 500});
    w.body(far, false)->setUseGravity(false);
  }
  KinematicRunLog log;
  GameObject* ball = nullptr;
  const Vector3 axis = glm::normalize(Vector3(0.3f, 1, 0.2f));
  auto place = [&](float t) {
    cob->transform().setPositionAndRotation({0.04f * t, 0, 0}, glm::angleAxis(0.13f * t, axis));
  };
  for (int i = 0; i < 60; ++i) {
    const float t = static_cast<float>(i);
    if (i < 18) place(t);
    if (i == 18) {
      rb->setKinematic(false);
      rb->setUseGravity(false);
    }
    if (i == 30) {
      ball = w.object("ball", {2.2f, 0, 0});
      w.body(ball, false)->setUseGravity(false);
      w.sphere(ball, 0.3f, false);
    }
    for (std::string& line : w.step()) log.contacts.push_back(std::move(line));
    if (i < 18 && i % 4 == 3) {
      place(t + 0.5f);
      RaycastHit hit;
      if (w.physics().raycast(Ray{{0.04f * t, 5, 0}, {0, -1, 0}}, hit)) {
        log.seen.push_back(hit.point);
      }
      log.seen.push_back(rb->velocity());
      log.seen.push_back(rb->angularVelocity());
    }
    log.seen.push_back(cob->transform().position());
    if (ball) log.seen.push_back(ball->transform().position());
  }
  return log;
}

// A world with no dynamic body steps without most of the engine: the motion,
// contacts and ray hits it reports, and what a dynamic body arriving later
// does, are the same bit for bit as in a world that steps the engine in full.
TEST(Rigidbody, AWorldWithoutDynamicBodiesStepsLikeOneWithThem) {
  const KinematicRunLog alone = runKinematicPast(false);
  const KinematicRunLog beside = runKinematicPast(true);
  EXPECT_FALSE(alone.contacts.empty());
  EXPECT_EQ(alone.contacts, beside.contacts);
  ASSERT_EQ(alone.seen.size(), beside.seen.size());
  for (size_t i = 0; i < alone.seen.size(); ++i) {
    EXPECT_EQ(alone.seen[i], beside.seen[i]) << i;  // exact, not near
  }
  EXPECT_NE(alone.seen.back(), Vector3(2.2f, 0, 0)) << "the ball was pushed";
}

}  // namespace
