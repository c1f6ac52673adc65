/*
 * Runs the effect pool frame by frame and follows effects as they are taken in, shown, timed out
 * and returned. The fixture builds a holder with parked effects and a list of templates; the first
 * driver step turns these into the pool, after which SetVFX requests reuse a free effect or add a
 * copy. Templates and parked effects therefore have to be set up before begin. The colour tests
 * look at the particle settings of the effects the pool made, and the last test drives a lone
 * effect without a pool.
 */
#include <gtest/gtest.h>

#include "feedback/VFX.hpp"
#include "feedback/VFXController.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "support/CountingAssertHook.hpp"

namespace {

using namespace Platform;
using QUOSK::Visual::VFX;
using QUOSK::Visual::VFXController;
using Type = QUOSK::Visual::VFXtypes::VFXTypes;

// Four frames make one second, so a one second effect is still out after three steps and back
// after five.
constexpr float kEffectFrame = 0.25f;

class VFXControllerTest : public ::testing::Test {
 protected:
  // An effect with one particle system that is both started and painted.
  VFX* makeEffect(GameObject* root, Type type, float duration) {
    // Play on awake is off and the emission rate is 0, so a playing system was started by the code
    // under test and particles exist only where a test emits them. The same system sits in both
    // lists, which lets one object show both starting and painting.
    auto* vfx = root->addComponent<VFX>();
    vfx->type = type;
    vfx->duration = duration;
    auto* ps = root->scene().createObject("ps", &root->transform())->addComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->emission.rateOverTime = 0;
    vfx->PS = {ps};
    vfx->paintable = {ps};
    return vfx;
  }
  VFX* makeTemplate(Type type, float duration = 1.0f) {
    VFX* t = makeEffect(scene.createTemplate("template"), type, duration);
    // The pool knows a template only through this list; it is not a child of the holder.
    pool->VFXs.emplace_back(t);
    return t;
  }
  VFX* makeParked(Type type, bool active) {
    GameObject* o = scene.createObject("parked", &holder->transform());
    VFX* vfx = makeEffect(o, type, 1.0f);
    o->setActive(active);
    return vfx;
  }
  // Runs the first frame, which builds the pool.
  void begin() { driver.step(); }
  static ParticleSystem& system(VFX* vfx) { return *vfx->PS[0]; }

  // Members are built in this order, and the initializer of pool uses root and holder, so they
  // must stay above it. The scene has to come before the driver and the objects for the same
  // reason.
  Scene scene;
  HeadlessDriver driver{scene, kEffectFrame};
  GameObject* root = scene.createObject("effects");
  GameObject* holder = scene.createObject("pool", &root->transform());
  VFXController* pool = [this] {
    auto* p = root->addComponent<VFXController>();
    p->VFXPullHolder = &holder->transform();
    return p;
  }();
};

TEST_F(VFXControllerTest, FirstFrameTakesInOnlyTheActiveEffectsUnderTheHolder) {
  VFX* active = makeParked(Type::hair, true);
  VFX* inactive = makeParked(Type::plusOne, false);
  makeTemplate(Type::plusOne);
  // Taking an effect in also hides it: the active one ends up in the pool but switched off, ready
  // for a request.
  begin();
  ASSERT_EQ(pool->vfxPull.size(), 1u);
  EXPECT_EQ(pool->vfxPull[0].get(), active);
  EXPECT_FALSE(active->gameObject().activeSelf());

  pool->SetVFX({1, 2, 3}, Type::plusOne);  // the parked one is never shown...
  EXPECT_FALSE(inactive->gameObject().activeSelf());
  ASSERT_EQ(pool->vfxPull.size(), 2u);  // ...a copy of the template is
  EXPECT_NE(pool->vfxPull[1].get(), inactive);
  EXPECT_TRUE(pool->vfxPull[1]->inUse);
}

TEST_F(VFXControllerTest, GrowsOnlyWhileEveryCopyIsOutAndReusesReturnedOnes) {
  // The parked hair effect takes index 0, so the two spray copies land at 1 and 2. It also stays
  // free throughout, which shows that a free effect of the wrong type does not stop the pool from
  // growing.
  makeParked(Type::hair, true);
  makeTemplate(Type::spray, 1.0f);
  begin();

  pool->SetVFX({1, 0, 0}, Type::spray);
  pool->SetVFX({2, 0, 0}, Type::spray);
  ASSERT_EQ(pool->vfxPull.size(), 3u);
  VFX* first = pool->vfxPull[1].get();
  VFX* second = pool->vfxPull[2].get();
  for (auto [vfx, x] : {std::pair{first, 1.0f}, std::pair{second, 2.0f}}) {
    EXPECT_TRUE(vfx->inUse);
    EXPECT_TRUE(vfx->gameObject().activeInHierarchy());
    EXPECT_TRUE(system(vfx).isPlaying());
    EXPECT_EQ(vfx->transform().position(), Vector3(x, 0, 0));
    EXPECT_EQ(vfx->transform().parent(), &holder->transform());
  }
  EXPECT_FALSE(pool->vfxPull[0]->inUse);  // another type is never taken

  driver.step(3);
  EXPECT_TRUE(first->inUse);
  driver.step(2);  // past its one second
  for (VFX* vfx : {first, second}) {
    EXPECT_FALSE(vfx->inUse);
    EXPECT_FALSE(vfx->gameObject().activeSelf());
    EXPECT_EQ(vfx->transform().position(), VFXController::restPosition);
  }

  // The child count is compared as well as the pool size, so a stray object made under the holder
  // would be noticed even if it never joined the pool.
  size_t objects = holder->children().size();
  pool->SetVFX({5, 0, 0}, Type::spray);
  EXPECT_EQ(pool->vfxPull.size(), 3u);
  EXPECT_EQ(holder->children().size(), objects);
  // With both copies free, the one earlier in the pool is taken.
  EXPECT_TRUE(first->inUse);
  EXPECT_FALSE(second->inUse);
}

TEST_F(VFXControllerTest, ZeroOrNegativeDurationReturnsOnTheNextFrame) {
  makeTemplate(Type::hair, 0.0f);
  makeTemplate(Type::plusOne, -2.0f);
  begin();
  pool->SetVFX({}, Type::hair);
  pool->SetVFX({}, Type::plusOne);
  ASSERT_EQ(pool->vfxPull.size(), 2u);
  // Both are out right after the request, so even a duration of 0 or -2 does not return an effect
  // within the call itself.
  for (const auto& vfx : pool->vfxPull) EXPECT_TRUE(vfx->inUse);
  driver.step();
  for (const auto& vfx : pool->vfxPull) EXPECT_FALSE(vfx->inUse);
}

TEST_F(VFXControllerTest, MissingTemplateLogsAndShowsNothingButRecoloursThePool) {
  VFX* parked = makeParked(Type::hair, true);
  begin();
  // The mode is read before the request to show that the failed SetVFX, not the building of the
  // pool, changes it to RandomColor.
  EXPECT_EQ(system(parked).main.startColor.mode, ParticleColorMode::Color);
  Log::Capture log;
  pool->SetVFX({}, Type::coinShower);
  EXPECT_EQ(log.count(LogLevel::Error, "VFX Controller doesn`t hold prefab of type: coinShower"),
            1u);
  EXPECT_EQ(pool->vfxPull.size(), 1u);
  EXPECT_EQ(system(parked).main.startColor.mode, ParticleColorMode::RandomColor);
}

TEST_F(VFXControllerTest, SingleColourPaintsEveryParticleAtFullAlpha) {
  makeTemplate(Type::spray);
  begin();
  // The alpha of 0.1 is there to be ignored: the particles must come out with 1.0 and the other
  // three channels unchanged.
  pool->SetColor(Color(0.2f, 0.4f, 0.6f, 0.1f));
  pool->SetVFX({}, Type::spray);
  ParticleSystem& ps = system(pool->vfxPull.at(0).get());
  ps.emit(20);
  ASSERT_EQ(ps.particleCount(), 20);
  for (const Particle& p : ps.particles()) EXPECT_EQ(p.color, Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(VFXControllerTest, GradientBecomesCurrentForEffectsMadeLater) {
  Gradient g({{Color(1, 0, 0, 1), 0.0f}, {Color(0, 0, 1, 1), 1.0f}}, {{0.5f, 0.0f}});
  makeTemplate(Type::spray);
  begin();
  // The gradient is set while the pool is still empty, so it has to be remembered and applied when
  // the request below makes its first copy.
  pool->SetColor(g);
  pool->SetVFX({}, Type::spray);
  const ParticleColor& c = system(pool->vfxPull.at(0).get()).main.startColor;
  EXPECT_EQ(c.mode, ParticleColorMode::RandomColor);
  EXPECT_EQ(c.gradient.evaluate(0.5f), g.evaluate(0.5f));
}

TEST_F(VFXControllerTest, DisablingThePoolReturnsWhatIsOut) {
  // Ten seconds with no frame stepped after the request, so only the disabling can have brought
  // the effect back.
  makeTemplate(Type::spray, 10.0f);
  begin();
  pool->SetVFX({1, 1, 1}, Type::spray);
  pool->setEnabled(false);
  VFX* vfx = pool->vfxPull.at(0).get();
  EXPECT_FALSE(vfx->inUse);
  EXPECT_FALSE(vfx->gameObject().activeSelf());

  CornTest::CountingAssertHook misuse;
  Log::Capture log;                      // the refused routine says so
  pool->SetVFX({1, 1, 1}, Type::spray);  // no routine can return it: it is not left out
  EXPECT_EQ(log.countContaining("startRoutine refused"), 1u);
  EXPECT_FALSE(vfx->inUse);
  EXPECT_EQ(pool->vfxPull.size(), 1u);
}

// An effect coloured directly gets the Gradient mode, where the pool's gradient gives RandomColor.
// With one colour key and no alpha keys, evaluating at 0.3 still gives opaque green.
TEST(VFX, SetColorRunsTheGradientOverPlayback) {
  Scene scene;
  GameObject* o = scene.createObject("fx");
  auto* vfx = o->addComponent<VFX>();
  auto* ps = o->addComponent<ParticleSystem>();
  vfx->paintable = {ps, nullptr};  // an absent entry is skipped
  vfx->SetColor(Gradient({{Color(0, 1, 0, 1), 0.0f}}, {}));
  EXPECT_EQ(ps->main.startColor.mode, ParticleColorMode::Gradient);
  EXPECT_EQ(ps->main.startColor.gradient.evaluate(0.3f), Color(0, 1, 0, 1));
}

}  // namespace
