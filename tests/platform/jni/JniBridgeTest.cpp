// The JNI bridge against a real JVM: lookups that fail, Java exceptions and
// handles that are no longer (or never were) the bridge's each become one
// error line and a safe result, and the bridge keeps working afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "JvmEnvironment.hpp"
#include "platform/Log.hpp"

namespace {

using CornTest::Jvm;
using CornTest::PluginRecorder;
using Platform::JavaArg;
using Platform::JavaObject;
using Platform::Log;
using Platform::LogLevel;

constexpr const char* plugin = "com.example.vibratecontroller.VibrateController";

class JniBridgeTest : public ::testing::Test {
 protected:
  // The recorder lives in the JVM that the tests share, so calls, armed exceptions and a cleared
  // activity would otherwise leak into the next test.
  void SetUp() override { PluginRecorder::reset(); }

  // A plugin instance made with no activity; the recorder's log is cleared.
  JavaObject makePlugin() {
    // A null argument carries no type, so the class name beside it supplies the parameter for the
    // constructor's signature, (Landroid/app/Activity;)V.
    JavaObject made = bridge.newObject(plugin, {JavaArg(JavaObject(), "android.app.Activity")});
    PluginRecorder::takeCalls();
    return made;
  }

  // This is the one bridge of the whole test binary, so the tests release the handles they make
  // instead of leaving them to the next test.
  Platform::JniBridge& bridge = Jvm::bridge();
};

// Looks up things that do not exist and expects a single error line naming the class, the member
// and the JNI signature. The signature is put together from the call itself: one int32 argument to
// a constructor gives (I)V, and callIntArray without arguments gives ()[I.
TEST_F(JniBridgeTest, FailedLookupsLogOneLineAndYieldSafeResults) {
  JavaObject target = makePlugin();
  ASSERT_TRUE(target);
  struct Case {
    const char* what;
    std::function<bool()> attempt;  // true when the safe result came back
    const char* named;              // the log line names this
  };
  const Case cases[] = {
      {"missing class", [&] { return !bridge.newObject("com.example.NoSuchClass"); },
       "com.example.NoSuchClass.<init>()V"},
      {"constructor of other parameters",
       [&] { return !bridge.newObject(plugin, {std::int32_t{3}}); }, "<init>(I)V"},
      {"missing static field",
       [&] {
         return !bridge.getStaticObjectField("com.quosk.corn.CornActivity", "noSuchField",
                                             "android.app.Activity");
       },
       "com.quosk.corn.CornActivity.noSuchField"},
      {"missing method", [&] { return !bridge.callBoolean(target, "NoSuchQuery"); },
       "VibrateController.NoSuchQuery()Z"},
      {"right name, wrong result type", [&] { return !bridge.callIntArray(target, "Cancel"); },
       "VibrateController.Cancel()[I"},
      {"right name, wrong parameters",
       [&] {
         // A void call has no result to inspect, so this attempt counts as passed and the log
         // check below does the real work.
         bridge.callVoid(target, "Vibrate", {std::int32_t{1}, std::int32_t{2}});
         return true;
       },
       "VibrateController.Vibrate(II)V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Capture log;
    EXPECT_TRUE(c.attempt());
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_NE(log.entries()[0].text.find(c.named), std::string::npos) << log.entries()[0].text;
  }
  // An empty record shows that the failed lookups did not end up running some other method of the
  // plugin.
  EXPECT_TRUE(PluginRecorder::takeCalls().empty());
  // Every failure was cleared: the VM still takes calls.
  EXPECT_TRUE(bridge.callBoolean(target, "HasVibrator"));
  bridge.release(target);
}

// Makes a boolean query, an array query and a constructor throw in turn. While a Java exception is
// pending, most JNI functions may not be called, so the bridge has to clear each one before it
// returns. The caller sees false, an empty array result or an empty handle.
TEST_F(JniBridgeTest, JavaExceptionIsClearedAndLoggedOnce) {
  JavaObject target = makePlugin();
  PluginRecorder::throwIn("HasAmplitudeControl");
  {
    Log::Capture log;
    EXPECT_FALSE(bridge.callBoolean(target, "HasAmplitudeControl"));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_EQ(
        log.entries()[0].text,
        "[JavaBridge] com.example.vibratecontroller.VibrateController.HasAmplitudeControl()Z: "
        "java.lang.IllegalStateException: plugin failed in HasAmplitudeControl");
  }
  PluginRecorder::throwIn("EffectSupported");
  {
    Log::Capture log;
    EXPECT_FALSE(bridge.callIntArray(target, "EffectSupported"));
    EXPECT_EQ(log.count(LogLevel::Error,
                        "[JavaBridge] com.example.vibratecontroller."
                        "VibrateController.EffectSupported()[I: "
                        "java.lang.IllegalStateException: plugin failed in "
                        "EffectSupported"),
              1u);
  }
  PluginRecorder::throwIn("<init>");
  {
    Log::Capture log;
    EXPECT_FALSE(bridge.newObject(plugin, {JavaArg(JavaObject(), "android.app.Activity")}));
    EXPECT_EQ(log.countContaining("IllegalStateException"), 1u);
  }
  // The three calls are on record although they threw, so they did reach Java, and each was made
  // just once with no retry.
  EXPECT_EQ(PluginRecorder::takeCalls(),
            (std::vector<std::string>{"HasAmplitudeControl()Z", "EffectSupported()[I",
                                      "<init>(Landroid/app/Activity;)V null"}));
  // The last exception was armed for the constructor only, so this query answers normally and
  // shows that nothing is still pending.
  EXPECT_TRUE(bridge.callBoolean(target, "HasVibrator"));
  bridge.release(target);
}

TEST_F(JniBridgeTest, ReleasedAndForeignHandlesNeverReachJava) {
  const std::size_t before = bridge.liveObjects();
  JavaObject target = makePlugin();
  // Copying a handle does not add a live object. After the release below, `target` is empty, but
  // `copy` still holds the old value, which makes it a stale handle to test with.
  JavaObject copy = target;
  EXPECT_EQ(bridge.liveObjects(), before + 1);
  bridge.release(target);
  EXPECT_FALSE(target);
  EXPECT_EQ(bridge.liveObjects(), before);

  // A handle of another bridge on the same VM is unknown to this one.
  Platform::JniBridge other(Jvm::vm());
  // This object is alive and valid in Java. What makes it foreign is that a different bridge
  // handed it out.
  JavaObject foreign = other.newObject(plugin, {JavaArg(JavaObject(), "android.app.Activity")});
  ASSERT_TRUE(foreign);
  PluginRecorder::takeCalls();

  Log::Capture log;
  // Five misuses follow, with one error line for each: a stale target, a foreign target, an empty
  // target, a stale argument and a second release of the same object. The empty record afterwards
  // shows that none of them became a Java call.
  EXPECT_FALSE(bridge.callBoolean(copy, "HasVibrator"));
  bridge.callVoid(foreign, "Cancel");
  EXPECT_FALSE(bridge.callBoolean(JavaObject(), "HasVibrator"));
  EXPECT_FALSE(bridge.newObject(plugin, {JavaArg(copy, "android.app.Activity")}));
  bridge.release(copy);
  EXPECT_EQ(log.entries().size(), 5u);
  for (const auto& e : log.entries()) EXPECT_EQ(e.level, LogLevel::Error) << e.text;
  EXPECT_TRUE(PluginRecorder::takeCalls().empty());
  // Only the bridge that made the handle knows it, so the release has to go through `other`.
  other.release(foreign);
}

// A field that exists but holds null is a normal answer, unlike a missing field: the handle comes
// back empty and nothing is logged.
TEST_F(JniBridgeTest, StaticFieldGivesTheObjectOrNothingForNull) {
  JavaObject activity = bridge.getStaticObjectField("com.quosk.corn.CornActivity",
                                                    "currentActivity", "android.app.Activity");
  EXPECT_TRUE(activity);
  bridge.release(activity);

  PluginRecorder::clearActivity();
  Log::Capture log;
  EXPECT_FALSE(bridge.getStaticObjectField("com.quosk.corn.CornActivity", "currentActivity",
                                           "android.app.Activity"));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(JniBridgeTest, ClassesComeFromTheGivenClassLoader) {
  JNIEnv* env = Jvm::env();
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  jobject systemLoader = env->CallStaticObjectMethod(
      loaderClass,
      env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;"));
  // Checked before the loader is used, since going on with a pending exception would break the JNI
  // rules that -Xcheck:jni enforces.
  ASSERT_FALSE(env->ExceptionCheck());
  ASSERT_NE(systemLoader, nullptr);
  {
    // The block ends this bridge before the local references to the loader and its class are
    // deleted below.
    Platform::JniBridge withLoader(Jvm::vm(), systemLoader);
    JavaObject made = withLoader.newObject(plugin, {JavaArg(JavaObject(), "android.app.Activity")});
    EXPECT_TRUE(made);
    Log::Capture log;
    EXPECT_FALSE(withLoader.newObject("com.example.NoSuchClass"));
    // ClassLoader.loadClass reports a missing class with this exception and the dotted name, so
    // the text ties the failed lookup to the loader.
    EXPECT_EQ(log.countContaining("java.lang.ClassNotFoundException: com.example.NoSuchClass"), 1u);
    withLoader.release(made);
  }
  env->DeleteLocalRef(systemLoader);
  env->DeleteLocalRef(loaderClass);
  // One constructor call and nothing else: the class that could not be found led to no call on the
  // plugin.
  EXPECT_EQ(PluginRecorder::takeCalls(),
            std::vector<std::string>{"<init>(Landroid/app/Activity;)V null"});
}

}  // namespace
