// The current-bridge switch and the none bridge that answers where no Java is.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Log.hpp"
#include "platform/bridge/NoneJavaBridge.hpp"

namespace {

using Platform::JavaArg;
using Platform::JavaBridge;
using Platform::JavaObject;
using Platform::JavaResult;
using Platform::JavaType;
using Platform::Log;
using Platform::LogLevel;

// Hands out handles and counts releases.
class CountingBridge : public JavaBridge {
 public:
  int releases = 0;

 protected:
  JavaObject staticObjectField(std::string_view, std::string_view, std::string_view) override {
    // Each call asks the base class for a fresh handle, which gives the reuse test below real
    // handles to compare without a Java runtime.
    return newHandle();
  }
  JavaObject construct(std::string_view, std::span<const JavaArg>) override { return newHandle(); }
  JavaResult invoke(JavaObject, std::string_view, JavaType, std::span<const JavaArg>) override {
    return {};
  }
  // Counts just the releases that the base class passes on, so a release stopped earlier for an
  // empty handle leaves the number unchanged.
  void releaseObject(JavaObject) override { ++releases; }
};

TEST(JavaBridge, CurrentIsTheInstalledBridgeOrNone) {
  ASSERT_NE(dynamic_cast<Platform::NoneJavaBridge*>(&JavaBridge::current()), nullptr);
  {
    CountingBridge first;
    CountingBridge second;
    // The return value is the bridge installed before, and null stands for none installed,
    // although current() still answers with the none bridge then.
    EXPECT_EQ(JavaBridge::setCurrent(&first), nullptr);
    EXPECT_EQ(&JavaBridge::current(), &first);
    EXPECT_EQ(JavaBridge::setCurrent(&second), &first);
    EXPECT_EQ(&JavaBridge::current(), &second);
    // `second` goes first and takes itself out; `first` is no longer installed.
  }
  // Both bridges lived on the stack of the closed block, so current() would refer to a dead object
  // had either one stayed installed.
  EXPECT_NE(dynamic_cast<Platform::NoneJavaBridge*>(&JavaBridge::current()), nullptr);
}

TEST(JavaBridge, HandlesAreNeverReusedAndReleaseEmptiesThem) {
  CountingBridge bridge;
  // The same class name twice on purpose: handles tell objects apart, not classes.
  JavaObject a = bridge.newObject("a.A");
  JavaObject b = bridge.newObject("a.A");
  EXPECT_TRUE(a);
  EXPECT_NE(a, b);
  bridge.release(a);
  EXPECT_FALSE(a);
  bridge.release(a);  // already empty: not passed on
  EXPECT_EQ(bridge.releases, 1);
  // b is still held here, so a handle issued after the release of a must differ from it.
  EXPECT_NE(bridge.newObject("a.A"), b);
}

TEST(NoneJavaBridge, SaysSoOnceAndAnswersEverythingHarmlessly) {
  Log::Capture log;
  Platform::NoneJavaBridge none;
  // The single Info line comes from construction alone; the same count at the end shows that none
  // of the calls added another.
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Info);

  const std::vector<std::int64_t> timings{10, 20};
  JavaObject field = none.getStaticObjectField("com.quosk.corn.CornActivity", "currentActivity",
                                               "android.app.Activity");
  // An empty handle is a legal object argument here, and its Java type name is passed beside it.
  JavaObject made = none.newObject("com.example.Plugin", {JavaArg(field, "android.app.Activity")});
  EXPECT_FALSE(field);
  EXPECT_FALSE(made);
  EXPECT_FALSE(none.callBoolean(made, "HasVibrator"));
  EXPECT_FALSE(none.callIntArray(made, "EffectSupported"));
  EXPECT_FALSE(none.callBooleanArray(made, "PrimitivesSupported"));
  none.callVoid(made, "VibrateWaveform", {timings, std::int32_t{0}});
  none.release(made);
  EXPECT_EQ(log.entries().size(), 1u);
}

}  // namespace
