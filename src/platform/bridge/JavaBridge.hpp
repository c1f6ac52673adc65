// JavaBridge: how game code reaches Java classes of the Android app (static
// fields, new objects, method calls by name) without seeing JNI. The game only
// knows this interface; the JNI implementation lives in corn_jni, and where no
// Java exists the "none" bridge answers every call harmlessly.
//
// Finding the bridge: one process-wide current bridge. JavaBridge::current()
// is the bridge most recently installed with setCurrent(), or the none bridge
// when nothing is installed. The Android host (or a desktop test that runs a
// JVM) makes its JniBridge, installs it before the first scene is built, and
// keeps it alive for as long as game code may call Java. A bridge that is
// destroyed while installed uninstalls itself, so current() never dangles.
// Everything is called from the main thread.
//
// Objects: a JavaObject is a handle to a Java object the bridge keeps alive
// (a global reference under JNI) until release(). Handles carry process-wide
// unique ids that are never reused, so a released handle, or one made by
// another bridge, is recognised and refused with an error line instead of
// reaching Java. An empty handle stands for Java null.
//
// Arguments and results: method and constructor signatures are derived from
// the argument kinds (JavaArg) and the requested result kind, so callers name
// only the method. A call that fails (missing class or method, a Java
// exception, a refused handle) writes one error line and yields the safe
// result: false, an absent array, an empty handle. The none bridge yields the
// same safe results, silently.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

class JavaObject {
 public:
  JavaObject() = default;

  explicit operator bool() const { return id_ != 0; }
  std::uint64_t id() const { return id_; }
  friend bool operator==(JavaObject, JavaObject) = default;

 private:
  friend class JavaBridge;
  explicit JavaObject(std::uint64_t id) : id_(id) {}

  std::uint64_t id_ = 0;
};

// The Java types that cross the bridge.
enum class JavaType { Void, Boolean, Int, Long, IntArray, LongArray, BooleanArray, Object };

// One argument of a call: a view of the caller's value, valid for the call
// only. An object argument names the class its parameter is declared with,
// because that (not the object's own class) is what the Java signature holds.
class JavaArg {
 public:
  struct ObjectValue {
    JavaObject object;
    std::string_view declaredClass;  // dotted, e.g. "android.app.Activity"
  };

  JavaArg(std::int32_t value) : value_(value) {}
  JavaArg(std::int64_t value) : value_(value) {}
  JavaArg(std::span<const std::int32_t> values) : value_(values) {}
  JavaArg(std::span<const std::int64_t> values) : value_(values) {}
  JavaArg(const std::vector<std::int32_t>& values)
      : value_(std::span<const std::int32_t>(values)) {}
  JavaArg(const std::vector<std::int64_t>& values)
      : value_(std::span<const std::int64_t>(values)) {}
  JavaArg(JavaObject object, std::string_view declaredClass)
      : value_(ObjectValue{object, declaredClass}) {}
  // A bool would silently become a Java int.
  JavaArg(bool) = delete;

  JavaType type() const;
  std::int32_t asInt() const { return std::get<std::int32_t>(value_); }
  std::int64_t asLong() const { return std::get<std::int64_t>(value_); }
  std::span<const std::int32_t> asIntArray() const {
    return std::get<std::span<const std::int32_t>>(value_);
  }
  std::span<const std::int64_t> asLongArray() const {
    return std::get<std::span<const std::int64_t>>(value_);
  }
  const ObjectValue& asObject() const { return std::get<ObjectValue>(value_); }

 private:
  std::variant<std::int32_t, std::int64_t, std::span<const std::int32_t>,
               std::span<const std::int64_t>, ObjectValue>
      value_;
};

// What a call hands back; only the member of the requested kind is filled.
struct JavaResult {
  bool boolean = false;
  std::optional<std::vector<std::int32_t>> ints;
  std::optional<std::vector<bool>> booleans;
};

class JavaBridge {
 public:
  using Args = std::initializer_list<JavaArg>;

  JavaBridge() = default;
  JavaBridge(const JavaBridge&) = delete;
  JavaBridge& operator=(const JavaBridge&) = delete;
  virtual ~JavaBridge();

  // The installed bridge, or the none bridge.
  static JavaBridge& current();
  // Installs `bridge` (nullptr goes back to the none bridge); returns the
  // previously installed one (nullptr when that was the none bridge).
  static JavaBridge* setCurrent(JavaBridge* bridge);

  // Class names are dotted Java names ("com.example.Foo", "com.example.Outer$Inner").
  // The value of a static object field declared with class `fieldClass`.
  JavaObject getStaticObjectField(std::string_view className, std::string_view fieldName,
                                  std::string_view fieldClass) {
    return staticObjectField(className, fieldName, fieldClass);
  }
  // A new instance made by the constructor whose parameters match `args`.
  JavaObject newObject(std::string_view className, Args args = {}) {
    return construct(className, std::span<const JavaArg>(args.begin(), args.size()));
  }

  void callVoid(JavaObject target, std::string_view method, Args args = {}) {
    invoke(target, method, JavaType::Void, span(args));
  }
  bool callBoolean(JavaObject target, std::string_view method, Args args = {}) {
    return invoke(target, method, JavaType::Boolean, span(args)).boolean;
  }
  // Absent when Java returned null (or the call failed).
  std::optional<std::vector<std::int32_t>> callIntArray(JavaObject target, std::string_view method,
                                                        Args args = {}) {
    return std::move(invoke(target, method, JavaType::IntArray, span(args)).ints);
  }
  std::optional<std::vector<bool>> callBooleanArray(JavaObject target, std::string_view method,
                                                    Args args = {}) {
    return std::move(invoke(target, method, JavaType::BooleanArray, span(args)).booleans);
  }

  // Frees the Java side of `object` and empties the handle. Releasing an
  // empty handle does nothing.
  void release(JavaObject& object) {
    if (!object) return;
    releaseObject(object);
    object = JavaObject();
  }

 protected:
  // A handle with an id no other handle in the process has had.
  static JavaObject newHandle();

  virtual JavaObject staticObjectField(std::string_view className, std::string_view fieldName,
                                       std::string_view fieldClass) = 0;
  virtual JavaObject construct(std::string_view className, std::span<const JavaArg> args) = 0;
  // `returns` is one of Void, Boolean, IntArray, BooleanArray.
  virtual JavaResult invoke(JavaObject target, std::string_view method, JavaType returns,
                            std::span<const JavaArg> args) = 0;
  virtual void releaseObject(JavaObject object) = 0;

 private:
  static std::span<const JavaArg> span(Args args) { return {args.begin(), args.size()}; }
};

}  // namespace Platform
