// The vibrator's own logic over a scripted bridge (no JVM): what it asks Java
// at creation, the cached device answer combined with the vibration switch,
// the results it converts, and that every plugin instance is released once.
// The JVM tests (tests/platform/jni) prove the Java names and signatures.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "feedback/Vibrator.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace {

using Platform::JavaArg;
using Platform::JavaBridge;
using Platform::JavaObject;
using Platform::JavaResult;
using Platform::JavaType;
using Platform::Log;
using Platform::LogLevel;
using QUOSK::Vibrator::Vibrator;

// Records what reaches it and answers each method with a scripted result.
class ScriptedBridge : public JavaBridge {
 public:
  std::vector<std::string> calls;
  std::map<std::string, JavaResult, std::less<>> answers;
  // Ids of the handles given out and not yet released. A use or release of an id not in here is
  // marked DEAD in the call list.
  std::set<std::uint64_t> live;

  ScriptedBridge() { previous_ = setCurrent(this); }
  ~ScriptedBridge() override { setCurrent(previous_); }

 protected:
  JavaObject staticObjectField(std::string_view className, std::string_view fieldName,
                               std::string_view fieldClass) override {
    calls.push_back("field " + std::string(className) + "." + std::string(fieldName) + " " +
                    std::string(fieldClass));
    return hold();
  }
  JavaObject construct(std::string_view className, std::span<const JavaArg> args) override {
    std::string call = "new " + std::string(className);
    for (const JavaArg& a : args) {
      // An object argument is written as live only if its handle is still held at the moment of
      // the call, so releasing the activity too early would change the recorded line.
      call += a.type() == JavaType::Object && live.count(a.asObject().object.id())
                  ? " live " + std::string(a.asObject().declaredClass)
                  : " other";
    }
    calls.push_back(call);
    return hold();
  }
  JavaResult invoke(JavaObject target, std::string_view method, JavaType,
                    std::span<const JavaArg>) override {
    calls.push_back((live.count(target.id()) ? "" : "DEAD ") + std::string(method));
    auto found = answers.find(method);
    return found != answers.end() ? found->second : JavaResult{};
  }
  // erase returns 0 for an id that is already gone, so a second release of the same handle reads
  // "release DEAD" and fails the comparison.
  void releaseObject(JavaObject object) override {
    calls.push_back(live.erase(object.id()) ? "release" : "release DEAD");
  }

 private:
  // Every handle the bridge makes passes through here, so live can be checked for leaks once the
  // components are gone.
  JavaObject hold() {
    JavaObject made = newHandle();
    live.insert(made.id());
    return made;
  }
  JavaBridge* previous_;
};

class VibratorTest : public ::testing::Test {
 protected:
  // The switch is static and would carry over into the next test.
  void TearDown() override { Vibrator::canVibrate = true; }

  Vibrator* makeVibrator() { return scene.createObject("level")->addComponent<Vibrator>(); }
  void setAnswer(const char* method, bool answer) { bridge.answers[method].boolean = answer; }

  // Must stay above the scene: members are destroyed in reverse, so vibrators that die with the
  // scene can still release their plugins through this bridge.
  ScriptedBridge bridge;
  Platform::Scene scene;
};

TEST_F(VibratorTest, CreationReadsTheActivityMakesThePluginAndAsksOnce) {
  Log::Capture log;
  Vibrator* vibrator = makeVibrator();
  // The release in the list is the activity's: HasVibrator comes after it without a DEAD mark, so
  // the plugin is still held. That leaves one handle, which is released once the component is
  // destroyed.
  EXPECT_EQ(bridge.calls,
            (std::vector<std::string>{
                "field com.quosk.corn.CornActivity.currentActivity android.app.Activity",
                "new com.example.vibratecontroller.VibrateController live android.app.Activity",
                "release", "HasVibrator"}));
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Info, "[Vibrator] Creating vibrator object"));

  bridge.calls.clear();
  Platform::destroy(vibrator);
  // The release is looked for after a tick, not straight after destroy.
  scene.tick(0.02f);
  EXPECT_EQ(bridge.calls, std::vector<std::string>{"release"});
  EXPECT_TRUE(bridge.live.empty());
}

TEST_F(VibratorTest, HasVibratorIsTheCachedAnswerAndTheSwitch) {
  struct Case {
    bool device, canVibrate, expected;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                       Case{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << "device " << c.device << ", switch " << c.canVibrate);
    setAnswer("HasVibrator", c.device);
    Vibrator* vibrator = makeVibrator();
    bridge.calls.clear();
    // Turning the scripted answer round after creation makes a second query visible in the result,
    // while the empty call list shows that none was made.
    setAnswer("HasVibrator", !c.device);  // a later answer is never seen
    Vibrator::canVibrate = c.canVibrate;
    EXPECT_EQ(vibrator->HasVibrator(), c.expected);
    Vibrator::canVibrate = !c.canVibrate;
    // Only the switch has changed here, so the result follows it at once. With a device and the
    // switch off, the first check gives false and this one true.
    EXPECT_EQ(vibrator->HasVibrator(), c.device && !c.canVibrate);
    EXPECT_TRUE(bridge.calls.empty());
    Vibrator::canVibrate = true;
  }
}

TEST_F(VibratorTest, CapabilityArraysAreConvertedOrStayAbsent) {
  Vibrator* vibrator = makeVibrator();
  // Nothing is scripted yet, so both results are absent. The empty boolean array further down must
  // instead come back present with no entries.
  EXPECT_FALSE(vibrator->EffectSupported());
  EXPECT_FALSE(vibrator->PrimitivesSupported());

  // A value that names no member survives the conversion and prints as its number.
  bridge.answers["EffectSupported"].ints = std::vector<std::int32_t>{2, 7};
  bridge.answers["PrimitivesSupported"].booleans = std::vector<bool>{};
  auto effects = vibrator->EffectSupported();
  ASSERT_TRUE(effects);
  ASSERT_EQ(effects->size(), 2u);
  EXPECT_EQ(toString((*effects)[0]), "VIBRATION_EFFECT_SUPPORT_NO");
  EXPECT_EQ(toString((*effects)[1]), "7");
  ASSERT_TRUE(vibrator->PrimitivesSupported());
  EXPECT_TRUE(vibrator->PrimitivesSupported()->empty());
}

TEST_F(VibratorTest, ACopyMakesItsOwnPluginAndEachIsReleasedOnce) {
  Vibrator* original = makeVibrator();
  // The copy cannot share the original's plugin: if it did, only one handle would be live, and
  // destroying the original would leave the copy calling a dead one.
  Vibrator* copy = scene.instantiate(*original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(bridge.live.size(), 2u);
  bridge.calls.clear();
  copy->Cancel();
  Platform::destroy(original);
  scene.tick(0.02f);
  // Called after the original's plugin is released, so a missing DEAD mark shows that the copy
  // uses its own.
  copy->Cancel();
  Platform::destroy(copy);
  scene.tick(0.02f);
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"Cancel", "release", "Cancel", "release"}));
  EXPECT_TRUE(bridge.live.empty());
}

TEST(VibratorWithoutJava, EverythingIsHarmlessOnTheNoneBridge) {
  // The returned nullptr also shows that the scripted bridges of earlier tests took themselves out
  // again.
  ASSERT_EQ(JavaBridge::setCurrent(nullptr), nullptr);
  Platform::Scene scene;
  JavaBridge::current();  // the none bridge's own line comes before the capture
  Log::Capture log;
  Vibrator* vibrator = scene.createObject("level")->addComponent<Vibrator>();
  const std::vector<std::int64_t> timings{0, 50, 50};
  EXPECT_FALSE(vibrator->HasVibrator());
  EXPECT_FALSE(vibrator->HasAmplitudeControl());
  EXPECT_FALSE(vibrator->IsCompositionsSupported());
  EXPECT_FALSE(vibrator->EffectSupported());
  EXPECT_FALSE(vibrator->PrimitivesSupported());
  // The three commands return nothing to check, so the proof is in the log: creation writes its
  // line and nothing that follows adds another.
  vibrator->VibrateWaveform(timings, 0);
  vibrator->Vibrate(100, 255);
  vibrator->Cancel();
  Platform::destroy(vibrator);
  scene.tick(0.02f);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].text, "[Vibrator] Creating vibrator object");
}

}  // namespace
