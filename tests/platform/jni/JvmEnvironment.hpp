// One JVM for a whole test binary (a process can create only one), with the
// test's Java classes on its class path and a JniBridge installed as the
// current Java bridge. PluginRecorder reads and steers the Java stand-in of
// the vibration plugin, which records every call made on it.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "platform/jni/JniBridge.hpp"

namespace CornTest {

struct Jvm {
  static JavaVM* vm();
  static JNIEnv* env();
  static Platform::JniBridge& bridge();
};

struct PluginRecorder {
  // Default answers, no calls recorded, nothing throws; the activity is set.
  static void reset();
  // Each call as "Name(signature) arguments", oldest first; clears the record.
  static std::vector<std::string> takeCalls();
  static void setHasVibrator(bool answer);
  // The capability queries return null instead of their arrays.
  static void answerNoArrays();
  // `method` ("<init>" for the constructor) throws after recording its call.
  static void throwIn(const char* method);
  static void clearActivity();
};

}  // namespace CornTest
