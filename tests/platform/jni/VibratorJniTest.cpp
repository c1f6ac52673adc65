// The vibrator against the Java stand-in of the plugin in a real JVM: the
// plugin is made with the running activity, and every operation reaches the
// Java method of its name through the exact JNI signature the plugin declares
// (a wrong name or signature fails the lookup), with its arguments intact.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "JvmEnvironment.hpp"
#include "feedback/Vibrator.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace {

using CornTest::Jvm;
using CornTest::PluginRecorder;
using Platform::Log;
using Platform::LogLevel;
using QUOSK::Vibrator::toString;
using QUOSK::Vibrator::Vibrator;

using Calls = std::vector<std::string>;

// Each test builds a fresh scene, adds a Vibrator component to an object in it and calls the
// vibrator's C++ methods. The Java side writes down each call as name, signature and arguments,
// and the test drains that record with takeCalls() to compare it with the text it expects. Two
// more things are watched around the calls: the log lines, and the bridge's count of live objects,
// which shows whether Java references are given back. The recorder and canVibrate are static state
// shared between tests, so the fixture resets them.
class VibratorJniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PluginRecorder::reset();
    Vibrator::canVibrate = true;
  }
  // Some tests leave canVibrate false; putting it back here keeps that from reaching tests outside
  // this fixture.
  void TearDown() override { Vibrator::canVibrate = true; }

  Vibrator* makeVibrator() { return scene.createObject("level")->addComponent<Vibrator>(); }
  // Runs a frame after asking for the destruction, so callers can count live objects straight
  // afterwards. The pointer must not be used again.
  void destroy(Vibrator* vibrator) {
    Platform::destroy(vibrator);
    scene.tick(0.02f);
  }

  Platform::Scene scene;
};

// Turns an optional list into one comparable string. A missing list gives "absent" and an empty
// one gives "", so the two cannot be confused.
template <class T>
std::string joined(const std::optional<std::vector<T>>& values) {
  if (!values) return "absent";
  std::string text;
  for (const T& v : *values) {
    if (!text.empty()) text += ' ';
    // The branch must be chosen at compile time: toString(v) is then never instantiated for bool
    // and needs no overload for it.
    if constexpr (std::is_same_v<T, bool>) {
      text += v ? "true" : "false";
    } else {
      text += toString(v);
    }
  }
  return text;
}

TEST_F(VibratorJniTest, CreationMakesThePluginWithTheActivityAndAsksOnce) {
  // The count is compared with this starting value rather than with zero, as the JVM bridge is
  // shared and may already hold objects.
  const std::size_t before = Jvm::bridge().liveObjects();
  Log::Capture log;
  Vibrator* vibrator = makeVibrator();
  EXPECT_TRUE(log.contains(LogLevel::Info, "[Vibrator] Creating vibrator object"));
  EXPECT_EQ(
      PluginRecorder::takeCalls(),
      (Calls{"<init>(Landroid/app/Activity;)V com.quosk.corn.CornActivity", "HasVibrator()Z"}));
  // Only the plugin is held: the activity reference went back at once.
  EXPECT_EQ(Jvm::bridge().liveObjects(), before + 1);

  // The plugin's answer changes after creation, yet HasVibrator() stays true: it uses the answer
  // taken at creation, combined with the current canVibrate. The empty call list below proves that
  // Java was not asked again.
  PluginRecorder::setHasVibrator(false);
  EXPECT_TRUE(vibrator->HasVibrator());
  Vibrator::canVibrate = false;
  EXPECT_FALSE(vibrator->HasVibrator());
  EXPECT_TRUE(PluginRecorder::takeCalls().empty());

  destroy(vibrator);
  EXPECT_EQ(Jvm::bridge().liveObjects(), before);
  EXPECT_EQ(log.entries().size(), 1u) << "only the creation line";
}

TEST_F(VibratorJniTest, EveryOperationReachesItsJavaMethod) {
  Vibrator* vibrator = makeVibrator();
  // Drops the constructor and HasVibrator records, so that the first case sees its own call alone.
  PluginRecorder::takeCalls();
  // Vibration is off: everything but HasVibrator still goes to the plugin.
  Vibrator::canVibrate = false;

  // 9000000000 does not fit in 32 bits; cut to an int it would arrive as 410065408, so the
  // recorded text shows that the full 64-bit value crossed.
  const std::vector<std::int64_t> timings{0, 40, 9000000000};
  const std::vector<std::int32_t> amplitudes{0, 255, -1};
  const std::vector<std::int32_t> primitives{1, 7, 4};
  struct Case {
    std::function<std::string()> operation;  // its result, as text
    std::string call;                        // what the plugin recorded
    std::string result;
  };
  // Gives a void operation the same string-returning form as the queries, with "-" as its result.
  // The callable is copied into the returned lambda because the parameter f is gone by the time
  // the case runs.
  auto done = [](auto f) {
    return [f] {
      f();
      return std::string("-");
    };
  };
  // std::to_string turns a bool into "1" or "0". The waveform overload follows from the argument
  // count: with amplitudes the signature is ([J[II)V, without them ([JI)V. The empty timings must
  // arrive as an array of length zero, recorded as [], and not as null.
  const Case cases[] = {
      {[&] { return std::to_string(vibrator->HasAmplitudeControl()); }, "HasAmplitudeControl()Z",
       "1"},
      {[&] { return std::to_string(vibrator->IsVibrationEffectsSupported()); },
       "IsVibrationEffectsSupported()Z", "0"},
      {[&] { return std::to_string(vibrator->IsPredefinedEffectsSupported()); },
       "IsPredefinedEffectsSupported()Z", "1"},
      {[&] { return std::to_string(vibrator->IsCompositionsSupported()); },
       "IsCompositionsSupported()Z", "0"},
      {[&] { return joined(vibrator->EffectSupported()); }, "EffectSupported()[I",
       "VIBRATION_EFFECT_SUPPORT_YES VIBRATION_EFFECT_SUPPORT_NO "
       "VIBRATION_EFFECT_SUPPORT_UNKNOWN VIBRATION_EFFECT_SUPPORT_YES"},
      {[&] { return joined(vibrator->PrimitivesSupported()); }, "PrimitivesSupported()[Z",
       "true false true false true"},
      {done([&] { vibrator->Vibrate(9000000000, 128); }), "Vibrate(JI)V 9000000000 128", "-"},
      {done([&] { vibrator->VibratePredefined(5); }), "VibratePredefined(I)V 5", "-"},
      {done([&] { vibrator->VibrateWaveform(timings, amplitudes, 1); }),
       "VibrateWaveform([J[II)V [0, 40, 9000000000] [0, 255, -1] 1", "-"},
      {done([&] { vibrator->VibrateWaveform(timings, 0); }),
       "VibrateWaveform([JI)V [0, 40, 9000000000] 0", "-"},
      {done([&] { vibrator->VibrateWaveform({}, -1); }), "VibrateWaveform([JI)V [] -1", "-"},
      {done([&] { vibrator->VibrateComposition(primitives); }), "VibrateComposition([I)V [1, 7, 4]",
       "-"},
      {done([&] { vibrator->Cancel(); }), "Cancel()V", "-"},
  };
  // Capturing starts after creation, so the creation line is not counted and the log must stay
  // empty through all the cases.
  Log::Capture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(c.operation(), c.result);
    // takeCalls() also empties the record, so each case must make exactly one call and leaves
    // nothing for the next.
    EXPECT_EQ(PluginRecorder::takeCalls(), Calls{c.call});
  }
  EXPECT_TRUE(log.entries().empty());
  destroy(vibrator);
}

TEST_F(VibratorJniTest, NullArraysFromThePluginStayAbsent) {
  PluginRecorder::answerNoArrays();
  Vibrator* vibrator = makeVibrator();
  // This tests whether the optional holds a value; an empty vector would count as present and fail
  // here.
  EXPECT_FALSE(vibrator->EffectSupported());
  EXPECT_FALSE(vibrator->PrimitivesSupported());
  destroy(vibrator);
}

TEST_F(VibratorJniTest, PluginThatFailsToBuildLeavesAHarmlessVibrator) {
  PluginRecorder::throwIn("<init>");
  PluginRecorder::clearActivity();
  // Taken after the recorder is set up, so the final comparison covers only what the vibrator
  // itself takes and releases.
  const std::size_t before = Jvm::bridge().liveObjects();
  Log::Capture log;
  Vibrator* vibrator = makeVibrator();
  EXPECT_EQ(log.countContaining("IllegalStateException: plugin failed in <init>"), 1u);
  // canVibrate is still true from SetUp, so this false comes from the missing plugin and not from
  // the switch.
  EXPECT_FALSE(vibrator->HasVibrator());
  EXPECT_FALSE(vibrator->HasAmplitudeControl());
  EXPECT_FALSE(vibrator->EffectSupported());
  vibrator->VibrateWaveform(std::vector<std::int64_t>{10, 20}, 0);
  vibrator->Cancel();
  destroy(vibrator);
  // The failed constructor is the only call recorded: neither the creation-time HasVibrator query
  // nor the later operations went to Java.
  EXPECT_EQ(PluginRecorder::takeCalls(), Calls{"<init>(Landroid/app/Activity;)V null"});
  EXPECT_EQ(log.entries().size(), 2u);  // the creation line and the failure
  EXPECT_EQ(Jvm::bridge().liveObjects(), before);
}

}  // namespace
