// JniBridge: the Java bridge over JNI, used by the Android host (with the VM
// it is loaded into) and by desktop tests (with a JVM they create). Game code
// never sees this header; it reaches the bridge through JavaBridge::current().
//
// Lookup: classes by name (dots become slashes for JNI), methods and
// constructors by name plus the signature derived from the argument kinds and
// the result kind, e.g. Vibrate(long, int) -> "(JI)V". Nothing is cached: the
// calls that go through here are a handful per second at most.
//
// Threads: every call must come from a thread attached to the VM (the host's
// game thread). A call from an unattached thread is refused with an error line;
// the bridge never attaches threads itself, because a thread that ends while
// attached aborts the VM on Android.
//
// Local references: each operation runs in its own local frame, so a native
// thread that never returns to Java does not pile up local references.
//
// Classes: by default FindClass, which on an attached native thread sees only
// the system class loader. The Android host passes its activity's class loader
// so that the app's own classes (the plugins) are found.
//
// Failures: a missing class, field or method, or a Java exception, is cleared
// at once and written as one error line naming the class, member and
// signature, and the call yields the safe result. The bridge must be destroyed
// before the VM it was given.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/bridge/JavaBridge.hpp"

namespace Platform {

class JniBridge final : public JavaBridge {
 public:
  // `classLoader`, when given, is a java.lang.ClassLoader used for every class
  // lookup (the bridge keeps its own reference to it).
  explicit JniBridge(JavaVM* vm, jobject classLoader = nullptr);
  ~JniBridge() override;

  // Java objects the bridge holds and has not released yet.
  std::size_t liveObjects() const { return objects_.size(); }

  // The JNI signature of a method with these parameters and result.
  static std::string signature(std::span<const JavaArg> args, JavaType returns);

 protected:
  JavaObject staticObjectField(std::string_view className, std::string_view fieldName,
                               std::string_view fieldClass) override;
  JavaObject construct(std::string_view className, std::span<const JavaArg> args) override;
  JavaResult invoke(JavaObject target, std::string_view method, JavaType returns,
                    std::span<const JavaArg> args) override;
  void releaseObject(JavaObject object) override;

 private:
  struct Held {
    jobject ref;        // global reference
    std::string label;  // what it is, for error lines
  };

  JNIEnv* attachedEnv(std::string_view context) const;
  jclass findClass(JNIEnv* env, std::string_view className, const std::string& context) const;
  bool toJava(JNIEnv* env, std::span<const JavaArg> args, std::vector<jvalue>& out,
              const std::string& context) const;
  JavaObject hold(JNIEnv* env, jobject local, std::string label);

  JavaVM* vm_;
  jobject classLoader_ = nullptr;  // global reference, or null for FindClass
  jmethodID loadClass_ = nullptr;
  std::unordered_map<std::uint64_t, Held> objects_;
};

}  // namespace Platform
