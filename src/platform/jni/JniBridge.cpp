/*
 * Carries calls from C++ into Java through JNI and maps handles to the global references behind
 * them. Field reads, constructor calls and method calls take the same path: build a context string
 * for error lines, get the thread's environment, open a local frame, look up the class and member,
 * convert the arguments, then make the call. Objects that come back go into objects_ under a new
 * handle id, and later calls and releases find them there. JNI calls that can throw are followed
 * by a check that clears the exception, because most JNI functions must not run while one is
 * pending.
 */
#include "platform/jni/JniBridge.hpp"

#include <limits>

#include "platform/Log.hpp"

namespace Platform {

namespace {

std::string slashed(std::string_view dotted) {
  std::string name(dotted);
  for (char& c : name) {
    if (c == '.') c = '/';
  }
  return name;
}

// Appends one type's JNI descriptor to out. Only Object reads objectClass, so "java.lang.String"
// becomes "Ljava/lang/String;" while an int array is "[I" whatever is passed there.
void appendDescriptor(std::string& out, JavaType type, std::string_view objectClass = {}) {
  switch (type) {
    case JavaType::Void:
      out += 'V';
      break;
    case JavaType::Boolean:
      out += 'Z';
      break;
    case JavaType::Int:
      out += 'I';
      break;
    case JavaType::Long:
      out += 'J';
      break;
    case JavaType::IntArray:
      out += "[I";
      break;
    case JavaType::LongArray:
      out += "[J";
      break;
    case JavaType::BooleanArray:
      out += "[Z";
      break;
    case JavaType::Object:
      out += 'L';
      out += slashed(objectClass);
      out += ';';
      break;
  }
}

void logError(std::string_view context, std::string_view what) {
  std::string line = "[JavaBridge] ";
  line += context;
  line += ": ";
  line += what;
  Log::error(line);
}

// The exception's own toString(), or a fixed text when even that fails.
std::string describe(JNIEnv* env, jthrowable thrown) {
  std::string text = "a Java exception that cannot be described";
  jclass objectClass = env->FindClass("java/lang/Object");
  jmethodID toString =
      objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
  auto message = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
  // One check covers all three steps above: a failed class or method lookup leaves the later
  // pointers null and its exception pending, just as a toString() that throws does.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
  } else if (message) {
    if (const char* chars = env->GetStringUTFChars(message, nullptr)) {
      text = chars;
      env->ReleaseStringUTFChars(message, chars);
    }
  }
  if (message) env->DeleteLocalRef(message);
  if (objectClass) env->DeleteLocalRef(objectClass);
  return text;
}

// Clears a pending exception and reports it; true when there was one.
bool failed(JNIEnv* env, std::string_view context) {
  if (!env->ExceptionCheck()) return false;
  jthrowable thrown = env->ExceptionOccurred();
  // The reference is taken first, since clearing drops the pending exception, and clearing must
  // come before describe(), which makes JNI calls of its own.
  env->ExceptionClear();
  logError(context, thrown ? describe(env, thrown) : std::string("a Java exception"));
  if (thrown) env->DeleteLocalRef(thrown);
  return true;
}

// One operation's local references, freed together when it ends.
class LocalFrame {
 public:
  // The 8 spare slots cover references the caller didn't count, such as the class name string in
  // findClass(). A call with 3 arguments asks for 3 + 2 + 8 = 13.
  LocalFrame(JNIEnv* env, std::size_t references)
      : env_(env), pushed_(env->PushLocalFrame(static_cast<jint>(references + 8)) == 0) {}
  ~LocalFrame() {
    // A frame that was never pushed must not be popped, or the pop would free the references of
    // whatever frame lies beneath.
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  // A copy would pop the same frame a second time.
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool pushed() const { return pushed_; }

 private:
  JNIEnv* env_;
  bool pushed_;
};

// jsize is a signed 32-bit integer, so 2147483647 elements still fit, while one more would turn
// negative in the casts that follow this check.
bool fitsJavaArray(std::size_t size) {
  return size <= static_cast<std::size_t>(std::numeric_limits<jsize>::max());
}

}  // namespace

// Resolves loadClass() once for the given loader. classLoader_ is set last, so when it is non-null
// loadClass_ is valid too; an early return leaves it null and lookups fall back to FindClass.
JniBridge::JniBridge(JavaVM* vm, jobject classLoader) : vm_(vm) {
  if (!classLoader) return;
  JNIEnv* env = attachedEnv("class loader");
  if (!env) return;
  LocalFrame frame(env, 1);
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  if (failed(env, "class loader")) return;
  loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  if (failed(env, "class loader")) return;
  classLoader_ = env->NewGlobalRef(classLoader);
}

JniBridge::~JniBridge() {
  // With nothing to free, the VM is left alone, so an unused bridge can go away on an unattached
  // thread without an error line.
  if (objects_.empty() && !classLoader_) return;
  JNIEnv* env = attachedEnv("shutting down");
  if (!env) return;
  for (auto& [id, held] : objects_) env->DeleteGlobalRef(held.ref);
  if (classLoader_) env->DeleteGlobalRef(classLoader_);
}

// Joins the parameter descriptors with no separator, then the result: an int array and a
// java.lang.String giving a boolean yield "([ILjava/lang/String;)Z". An object argument
// contributes its declared class, not its runtime class, because JNI matches the signature
// exactly.
std::string JniBridge::signature(std::span<const JavaArg> args, JavaType returns) {
  std::string sig = "(";
  for (const JavaArg& arg : args) {
    appendDescriptor(sig, arg.type(),
                     arg.type() == JavaType::Object ? arg.asObject().declaredClass : "");
  }
  sig += ')';
  appendDescriptor(sig, returns);
  return sig;
}

// GetEnv only reports an existing attachment, so a detached thread or a null VM ends in an error
// line and null. Callers must stop on null.
JNIEnv* JniBridge::attachedEnv(std::string_view context) const {
  JNIEnv* env = nullptr;
  if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
    logError(context, vm_ ? "this thread is not attached to the Java VM" : "no Java VM");
    return nullptr;
  }
  return env;
}

jclass JniBridge::findClass(JNIEnv* env, std::string_view className,
                            const std::string& context) const {
  jclass found = nullptr;
  if (classLoader_) {
    // loadClass() expects the dotted name, so it is passed unchanged here, whereas FindClass below
    // needs "a.b.C" as "a/b/C".
    jstring name = env->NewStringUTF(std::string(className).c_str());
    if (failed(env, context)) return nullptr;
    found = static_cast<jclass>(env->CallObjectMethod(classLoader_, loadClass_, name));
  } else {
    found = env->FindClass(slashed(className).c_str());
  }
  if (failed(env, context)) return nullptr;
  return found;
}

// Fills out with one jvalue per argument, in order. Arrays made here are local references, so the
// caller's LocalFrame must already be open and must outlive the Java call. On false the reason has
// been logged and out may be partly filled, so the call must not be made.
bool JniBridge::toJava(JNIEnv* env, std::span<const JavaArg> args, std::vector<jvalue>& out,
                       const std::string& context) const {
  out.assign(args.size(), jvalue{});
  for (std::size_t i = 0; i < args.size(); ++i) {
    const JavaArg& arg = args[i];
    jvalue& value = out[i];
    switch (arg.type()) {
      case JavaType::Int:
        value.i = arg.asInt();
        break;
      case JavaType::Long:
        value.j = arg.asLong();
        break;
      case JavaType::IntArray: {
        auto values = arg.asIntArray();
        if (!fitsJavaArray(values.size())) {
          logError(context, "int array argument too long for Java");
          return false;
        }
        jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
        if (failed(env, context) || !array) return false;
        static_assert(sizeof(jint) == sizeof(std::int32_t));
        // The elements are copied into the Java array, so changes Java makes to it do not reach
        // the caller's span.
        env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()),
                               reinterpret_cast<const jint*>(values.data()));
        value.l = array;
        break;
      }
      case JavaType::LongArray: {
        auto values = arg.asLongArray();
        if (!fitsJavaArray(values.size())) {
          logError(context, "long array argument too long for Java");
          return false;
        }
        jlongArray array = env->NewLongArray(static_cast<jsize>(values.size()));
        if (failed(env, context) || !array) return false;
        // jlong and std::int64_t are both 64-bit signed but may be distinct types.
        static_assert(sizeof(jlong) == sizeof(std::int64_t));
        env->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()),
                                reinterpret_cast<const jlong*>(values.data()));
        value.l = array;
        break;
      }
      case JavaType::Object: {
        JavaObject object = arg.asObject().object;
        // An empty handle is a legitimate Java null; only a non-empty one that objects_ doesn't
        // know is an error.
        if (!object) {
          value.l = nullptr;
          break;
        }
        auto held = objects_.find(object.id());
        if (held == objects_.end()) {
          logError(context, "an argument is a released Java object or one of another bridge");
          return false;
        }
        // This lends the bridge's own global reference; ownership stays with objects_.
        value.l = held->second.ref;
        break;
      }
      case JavaType::Void:
      case JavaType::Boolean:
      case JavaType::BooleanArray:
        logError(context, "unsupported argument type");
        return false;
    }
  }
  return true;
}

// Turns a local reference into a held object. The global reference is needed because the caller's
// LocalFrame frees the local one on return. The label later names the object in error lines.
JavaObject JniBridge::hold(JNIEnv* env, jobject local, std::string label) {
  jobject global = env->NewGlobalRef(local);
  if (!global) {
    logError(label, "out of global references");
    return {};
  }
  JavaObject handle = newHandle();
  objects_.emplace(handle.id(), Held{global, std::move(label)});
  return handle;
}

JavaObject JniBridge::staticObjectField(std::string_view className, std::string_view fieldName,
                                        std::string_view fieldClass) {
  std::string context(className);
  context += '.';
  context += fieldName;
  JNIEnv* env = attachedEnv(context);
  if (!env) return {};
  LocalFrame frame(env, 2);
  // A failed PushLocalFrame leaves an OutOfMemoryError pending, which has to be cleared and logged
  // before leaving.
  if (failed(env, context) || !frame.pushed()) return {};
  jclass cls = findClass(env, className, context);
  if (!cls) return {};
  std::string descriptor;
  appendDescriptor(descriptor, JavaType::Object, fieldClass);
  jfieldID field = env->GetStaticFieldID(cls, std::string(fieldName).c_str(), descriptor.c_str());
  // The descriptor joins the context for this check alone, because a wrong fieldClass makes the
  // lookup fail just as a wrong name does.
  if (failed(env, context + " " + descriptor)) return {};
  jobject value = env->GetStaticObjectField(cls, field);
  // A field that holds null gives an empty handle with no error line; only an exception is logged.
  if (failed(env, context) || !value) return {};
  return hold(env, value, std::move(context));
}

JavaObject JniBridge::construct(std::string_view className, std::span<const JavaArg> args) {
  std::string context(className);
  context += ".<init>";
  context += signature(args, JavaType::Void);
  JNIEnv* env = attachedEnv(context);
  if (!env) return {};
  // One slot per argument covers the arrays toJava() may create; the other two are for the class
  // and the new object.
  LocalFrame frame(env, args.size() + 2);
  if (failed(env, context) || !frame.pushed()) return {};
  jclass cls = findClass(env, className, context);
  if (!cls) return {};
  // JNI looks constructors up under the name "<init>" with a void result, whatever the class.
  jmethodID constructor = env->GetMethodID(cls, "<init>", signature(args, JavaType::Void).c_str());
  if (failed(env, context)) return {};
  std::vector<jvalue> values;
  if (!toJava(env, args, values, context)) return {};
  jobject made = env->NewObjectA(cls, constructor, values.data());
  if (failed(env, context) || !made) return {};
  return hold(env, made, std::string(className));
}

// Calls an instance method on a held object. Any failure returns the result with the matching
// field left unset, so callers see the same value for a Java exception, a failed lookup and a null
// array; only the error line tells them apart.
JavaResult JniBridge::invoke(JavaObject target, std::string_view method, JavaType returns,
                             std::span<const JavaArg> args) {
  JavaResult result;
  auto held = objects_.find(target.id());
  // The context is built before the target is checked, so even a call on a released object logs
  // the method and signature, with "?" in place of the label.
  std::string context = held != objects_.end() ? held->second.label : std::string("?");
  context += '.';
  context += method;
  context += signature(args, returns);
  if (held == objects_.end()) {
    logError(context, target ? "called on a released Java object or one of another bridge"
                             : "called on no Java object");
    return result;
  }
  JNIEnv* env = attachedEnv(context);
  if (!env) return result;
  LocalFrame frame(env, args.size() + 2);
  if (failed(env, context) || !frame.pushed()) return result;
  jobject self = held->second.ref;
  // The lookup uses the object's runtime class, so inherited methods and those of a subclass are
  // found as well.
  jclass cls = env->GetObjectClass(self);
  jmethodID id =
      env->GetMethodID(cls, std::string(method).c_str(), signature(args, returns).c_str());
  if (failed(env, context)) return result;
  std::vector<jvalue> values;
  if (!toJava(env, args, values, context)) return result;

  switch (returns) {
    case JavaType::Void:
      env->CallVoidMethodA(self, id, values.data());
      // There is no value to guard, so the check only clears and logs what the method threw.
      failed(env, context);
      break;
    case JavaType::Boolean: {
      jboolean answer = env->CallBooleanMethodA(self, id, values.data());
      if (!failed(env, context)) result.boolean = answer != JNI_FALSE;
      break;
    }
    case JavaType::IntArray: {
      auto array = static_cast<jintArray>(env->CallObjectMethodA(self, id, values.data()));
      if (failed(env, context) || !array) break;
      std::vector<std::int32_t> ints(static_cast<std::size_t>(env->GetArrayLength(array)));
      env->GetIntArrayRegion(array, 0, static_cast<jsize>(ints.size()),
                             reinterpret_cast<jint*>(ints.data()));
      if (!failed(env, context)) result.ints = std::move(ints);
      break;
    }
    case JavaType::BooleanArray: {
      auto array = static_cast<jbooleanArray>(env->CallObjectMethodA(self, id, values.data()));
      if (failed(env, context) || !array) break;
      std::vector<jboolean> raw(static_cast<std::size_t>(env->GetArrayLength(array)));
      env->GetBooleanArrayRegion(array, 0, static_cast<jsize>(raw.size()), raw.data());
      if (failed(env, context)) break;
      // Set only once the copy has succeeded, so an empty Java array gives an empty list while a
      // null one leaves the field unset.
      result.booleans.emplace();
      result.booleans->reserve(raw.size());
      for (jboolean b : raw) result.booleans->push_back(b != JNI_FALSE);
      break;
    }
    default:
      // Reached without calling the method, so asking for an unsupported result kind has no side
      // effects in Java.
      logError(context, "unsupported result type");
      break;
  }
  return result;
}

void JniBridge::releaseObject(JavaObject object) {
  auto held = objects_.find(object.id());
  // A second release of the same handle stops here, so its global reference is deleted no more
  // than once.
  if (held == objects_.end()) {
    logError("release", "not a live Java object of this bridge");
    return;
  }
  // Forgotten even when the thread cannot reach the VM: a stale entry would
  // only invite a second release later.
  Held gone = std::move(held->second);
  objects_.erase(held);
  if (JNIEnv* env = attachedEnv("release " + gone.label)) env->DeleteGlobalRef(gone.ref);
}

}  // namespace Platform
