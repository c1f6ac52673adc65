// The runtime's misuse checks: a Debug build calls the assertion hook at the
// misuse, then every build refuses it with its line and carries on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Assert.hpp"
#include "platform/Log.hpp"
#include "platform/Routine.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/SphereCollider.hpp"

using namespace Platform;

namespace {

std::vector<std::string> seen;

void record(const char*, const char* message, const char*, int) {
  seen.emplace_back(message);
}

class AssertHook : public testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    before_ = setAssertHook(&record);
  }
  void TearDown() override { setAssertHook(before_); }

  // What the hook should have seen: the misuse in Debug, nothing in release.
  static std::vector<std::string> inDebug(std::vector<std::string> messages) {
#ifdef NDEBUG
    (void)messages;
    return {};
#else
    return messages;
#endif
  }

 private:
  Platform::AssertHook before_ = nullptr;
};

class Idle : public Component {
 public:
  Routine wait() { co_await NextFrame{}; }
};

TEST_F(AssertHook, AMisuseStopsAtTheHookInDebugAndIsRefusedInEveryBuild) {
  Scene scene;
  auto* sphere = scene.createObject("ball")->addComponent<SphereCollider>();
  auto* idle = scene.createObject("idle")->addComponent<Idle>();
  idle->setEnabled(false);

  Log::Capture log;
  sphere->setRadius(-1);
  EXPECT_FALSE(idle->startRoutine(idle->wait()).running());

  EXPECT_EQ(seen, inDebug({"SphereCollider: negative radius",
                           "startRoutine on a disabled or inactive component"}));
  EXPECT_EQ(log.countContaining("negative radius refused"), 1u);
  EXPECT_EQ(log.countContaining("startRoutine refused"), 1u);
  EXPECT_GE(sphere->radius(), 0.0f);
}

TEST_F(AssertHook, SwitchedOffItIsNotCalled) {
  setAssertHook(nullptr);
  Scene scene;
  auto* sphere = scene.createObject("ball")->addComponent<SphereCollider>();
  Log::Capture log;
  sphere->setRadius(-1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(log.countContaining("negative radius refused"), 1u);
}

TEST(AssertHookInTests, IsOffUnlessATestSetsIt) {
  EXPECT_EQ(assertHook(), nullptr);
}

}  // namespace
