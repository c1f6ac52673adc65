/*
 * Starts one Java VM before the first test, puts a JniBridge on it and takes both down after the
 * last. The Jvm accessors hand out that shared state, so they are of use only between SetUp and
 * TearDown. The recorder's functions go to Java through plain JNI rather than the bridge, so a
 * broken bridge cannot distort what they report. They turn Java exceptions into test failures by
 * way of check().
 */
#include "JvmEnvironment.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace CornTest {

namespace {

JavaVM* theVm = nullptr;
// A JNIEnv belongs to one thread, here the one that created the VM, so the helpers below must run
// on that thread.
JNIEnv* theEnv = nullptr;
std::unique_ptr<Platform::JniBridge> theBridge;

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The options below point into this string, so it has to live until the VM has been created.
    // The macro must expand to a string literal, as it is joined to the one before it.
    std::string classPath = "-Djava.class.path=" CORN_JNI_TEST_CLASSPATH;
    // -Xcheck:jni makes the VM verify every JNI call the bridge makes and
    // abort on misuse, so a broken call fails the test instead of passing by
    // luck. -Xrs leaves SIGINT and SIGTERM to the test runner.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the VM does not know makes the creation fail instead of being dropped quietly, so
    // the checks asked for above are really on.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&theVm, reinterpret_cast<void**>(&theEnv), &args) != JNI_OK) {
      std::fprintf(stderr, "cannot create the Java VM\n");
      // The tests in this binary need the VM, and without it the accessors would hand out null, so
      // the run stops here.
      std::abort();
    }
    theBridge = std::make_unique<Platform::JniBridge>(theVm);
    Platform::JavaBridge::setCurrent(theBridge.get());
  }

  void TearDown() override {
    // The order matters: the current pointer is cleared first so that it never dangles, and the
    // bridge goes while its VM still exists.
    Platform::JavaBridge::setCurrent(nullptr);
    theBridge.reset();
    theVm->DestroyJavaVM();
    theVm = nullptr;
    theEnv = nullptr;
  }
};

// The initializer runs before main, which is early enough for GoogleTest to pick the environment
// up. GoogleTest takes ownership and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Test helpers fail the test on a Java exception rather than carry on with it.
void check(const char* what) {
  // The exception is printed and then cleared, since leaving it pending would make the next JNI
  // call illegal and blame the wrong place.
  if (!theEnv->ExceptionCheck()) return;
  theEnv->ExceptionDescribe();
  theEnv->ExceptionClear();
  ADD_FAILURE() << "Java exception in the test helper " << what;
}

// The caller owns the local reference and deletes it. On failure the result is null, with the test
// already marked as failed and no exception left pending.
jclass pluginClass() {
  jclass cls = theEnv->FindClass("com/example/vibratecontroller/VibrateController");
  if (!cls) {
    theEnv->ExceptionDescribe();
    theEnv->ExceptionClear();
    ADD_FAILURE() << "the plugin stand-in is not on the class path";
  }
  return cls;
}

void callStatic(const char* name) {
  jclass cls = pluginClass();
  if (!cls) return;
  theEnv->CallStaticVoidMethod(cls, theEnv->GetStaticMethodID(cls, name, "()V"));
  check(name);
  theEnv->DeleteLocalRef(cls);
}

// `type` is a JNI descriptor such as "[I" for int[], and it must match the field exactly. A null
// `value` empties the field.
void setStaticObject(const char* className, const char* name, const char* type, jobject value) {
  jclass cls = theEnv->FindClass(className);
  theEnv->SetStaticObjectField(cls, theEnv->GetStaticFieldID(cls, name, type), value);
  check(name);
  theEnv->DeleteLocalRef(cls);
}

}  // namespace

JavaVM* Jvm::vm() {
  return theVm;
}
JNIEnv* Jvm::env() {
  return theEnv;
}
Platform::JniBridge& Jvm::bridge() {
  return *theBridge;
}

// Each reset makes a new activity. Once the static field holds it, the local reference can go
// without the object being collected.
void PluginRecorder::reset() {
  callStatic("reset");
  jclass activityClass = theEnv->FindClass("com/quosk/corn/CornActivity");
  jobject activity =
      theEnv->NewObject(activityClass, theEnv->GetMethodID(activityClass, "<init>", "()V"));
  check("CornActivity()");
  setStaticObject("com/quosk/corn/CornActivity", "currentActivity", "Landroid/app/Activity;",
                  activity);
  theEnv->DeleteLocalRef(activity);
  theEnv->DeleteLocalRef(activityClass);
}

std::vector<std::string> PluginRecorder::takeCalls() {
  std::vector<std::string> calls;
  jclass cls = pluginClass();
  if (!cls) return calls;
  // The cast relies on the signature in the lookup, which promises a String array.
  auto taken = static_cast<jobjectArray>(theEnv->CallStaticObjectMethod(
      cls, theEnv->GetStaticMethodID(cls, "takeCalls", "()[Ljava/lang/String;")));
  check("takeCalls");
  for (jsize i = 0; i < theEnv->GetArrayLength(taken); ++i) {
    auto text = static_cast<jstring>(theEnv->GetObjectArrayElement(taken, i));
    const char* chars = theEnv->GetStringUTFChars(text, nullptr);
    // emplace_back copies the characters into a std::string, so they can be handed back to the VM
    // on the next line.
    calls.emplace_back(chars);
    theEnv->ReleaseStringUTFChars(text, chars);
    // This thread does not return to Java, which would free local references by itself, so they
    // are deleted one by one or they would pile up over a long record.
    theEnv->DeleteLocalRef(text);
  }
  theEnv->DeleteLocalRef(taken);
  theEnv->DeleteLocalRef(cls);
  return calls;
}

void PluginRecorder::setHasVibrator(bool answer) {
  jclass cls = pluginClass();
  theEnv->SetStaticBooleanField(cls, theEnv->GetStaticFieldID(cls, "hasVibrator", "Z"),
                                answer ? JNI_TRUE : JNI_FALSE);
  check("hasVibrator");
  theEnv->DeleteLocalRef(cls);
}

void PluginRecorder::answerNoArrays() {
  // JNI class names use slashes, unlike the dotted names that the bridge takes.
  const char* plugin = "com/example/vibratecontroller/VibrateController";
  setStaticObject(plugin, "effects", "[I", nullptr);
  setStaticObject(plugin, "primitives", "[Z", nullptr);
}

void PluginRecorder::throwIn(const char* method) {
  jstring name = theEnv->NewStringUTF(method);
  check("NewStringUTF");
  // Only one name is held at a time, so arming a second method replaces the first.
  setStaticObject("com/example/vibratecontroller/VibrateController", "throwIn",
                  "Ljava/lang/String;", name);
  theEnv->DeleteLocalRef(name);
}

void PluginRecorder::clearActivity() {
  // Only the static field is emptied, and the next reset() fills it again.
  setStaticObject("com/quosk/corn/CornActivity", "currentActivity", "Landroid/app/Activity;",
                  nullptr);
}

}  // namespace CornTest
