#include "platform/bridge/JavaBridge.hpp"

#include <atomic>

#include "platform/bridge/NoneJavaBridge.hpp"

namespace Platform {

namespace {

std::atomic<JavaBridge*> installed{nullptr};

}  // namespace

JavaType JavaArg::type() const {
  switch (value_.index()) {
    case 0:
      return JavaType::Int;
    case 1:
      return JavaType::Long;
    case 2:
      return JavaType::IntArray;
    case 3:
      return JavaType::LongArray;
    default:
      return JavaType::Object;
  }
}

JavaBridge::~JavaBridge() {
  JavaBridge* self = this;
  installed.compare_exchange_strong(self, nullptr);
}

JavaBridge& JavaBridge::current() {
  if (JavaBridge* bridge = installed.load()) return *bridge;
  // Made on first use and never destroyed, so it outlives every caller, even
  // components destroyed during static destruction.
  static NoneJavaBridge* const none = new NoneJavaBridge();
  return *none;
}

JavaBridge* JavaBridge::setCurrent(JavaBridge* bridge) {
  return installed.exchange(bridge);
}

JavaObject JavaBridge::newHandle() {
  static std::atomic<std::uint64_t> last{0};
  return JavaObject(++last);
}

}  // namespace Platform
