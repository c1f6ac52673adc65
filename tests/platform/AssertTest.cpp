// The runtime's misuse and invariant checks: a Debug build calls the
// assertion hook at the fault (the aborting hook stops the process there),
// then every build refuses it and carries on with a safe value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Assert.hpp"
#include "platform/Log.hpp"
#include "platform/Routine.hpp"
#include "platform/Scene.hpp"
#include "platform/SlotTable.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "support/CountingAssertHook.hpp"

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

class Bystander : public Component {
 public:
  Routine wait() { co_await NextFrame{}; }
};

TEST_F(AssertHook, AMisuseStopsAtTheHookInDebugAndIsRefusedInEveryBuild) {
  Scene scene;
  auto* sphere = scene.createObject("ball")->addComponent<SphereCollider>();
  auto* idle = scene.createObject("idle")->addComponent<Bystander>();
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

#ifdef NDEBUG
constexpr int kChecked = 0;
#else
constexpr int kChecked = 1;
#endif

TEST(BrokenInvariant, ASlotTableRefusesASlotItNeverMadeAndStaysWhole) {
  CornTest::CountingAssertHook hook;
  SlotTable<int> table;
  const uint32_t slot = table.acquire();
  table.free(slot);
  const auto check = [&](const char* what, int expected) {
    EXPECT_EQ(hook.count(), expected) << what;
    EXPECT_EQ(table.size(), 1u) << what;
    EXPECT_EQ(table.freeSlots(), std::vector<uint32_t>{slot}) << what;
    EXPECT_EQ(table.generation(slot), 2u) << what;
  };
  table.retire(5);
  check("retire", kChecked);
  table.release(5);
  check("release", 2 * kChecked);
  table.free(9);
  check("free", 3 * kChecked);
  EXPECT_EQ(table.generation(7), 0u);
  EXPECT_FALSE(table.alive(7, 0));
  EXPECT_EQ(hook.count(), 4 * kChecked);
}

TEST(BrokenInvariant, StopsTheProcessWithItsLineUnderTheAbortingHook) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds compile the checks away and only recover";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A tree that aborts starts its test binaries with the aborting hook
  // (CORN_ASSERT_ABORT); elsewhere the test puts it in.
#ifdef CORN_ASSERT_ABORT_DEFAULT
  constexpr bool kStartsAborting = true;
#else
  constexpr bool kStartsAborting = false;
#endif
  EXPECT_DEATH(
      {
        if (!kStartsAborting) setAssertHook(&abortOnAssert);
        SlotTable<void>().retire(7);
      },
      "SlotTable.hpp:[0-9]+: broken invariant: SlotTable: retire of a slot never made");
#endif
}

TEST(BrokenInvariant, TheEnvironmentPicksWhetherTheStartingHookAborts) {
  const char* before = std::getenv("CORN_ASSERT_ABORT");
  const std::optional<std::string> kept =
      before ? std::optional<std::string>(before) : std::nullopt;
  struct Case {
    const char* value;  // null: unset
    bool aborts;
  };
#ifdef CORN_ASSERT_ABORT_DEFAULT
  constexpr bool kBuildAborts = true;
#else
  constexpr bool kBuildAborts = false;
#endif
  for (const Case& c :
       {Case{"1", true}, Case{"0", false}, Case{"", kBuildAborts}, Case{nullptr, kBuildAborts}}) {
    if (c.value) {
      ::setenv("CORN_ASSERT_ABORT", c.value, 1);
    } else {
      ::unsetenv("CORN_ASSERT_ABORT");
    }
    EXPECT_EQ(defaultAssertHook(), c.aborts ? &abortOnAssert : &breakIntoDebugger)
        << (c.value ? c.value : "unset");
  }
  if (kept) {
    ::setenv("CORN_ASSERT_ABORT", kept->c_str(), 1);
  } else {
    ::unsetenv("CORN_ASSERT_ABORT");
  }
}

// A test binary keeps the aborting hook (the sanitizer tree's, or one the
// environment asks for) and otherwise starts with none.
TEST(AssertHookInTests, AbortsWhereTheTreeOrTheEnvironmentSaysSoAndIsOffOtherwise) {
  EXPECT_EQ(assertHook(), defaultAssertHook() == &abortOnAssert ? &abortOnAssert : nullptr);
}

}  // namespace
