/*
 * Answers where no Java can run: each override returns a value-initialized result, so its handles
 * carry id 0 and JavaBridge::release() returns before it gets to releaseObject().
 */
#include "platform/bridge/NoneJavaBridge.hpp"

#include "platform/Log.hpp"

namespace Platform {

NoneJavaBridge::NoneJavaBridge() {
  Log::info("[JavaBridge] No Java on this platform: Java objects are absent and calls do nothing");
}

JavaObject NoneJavaBridge::staticObjectField(std::string_view, std::string_view, std::string_view) {
  return {};
}

JavaObject NoneJavaBridge::construct(std::string_view, std::span<const JavaArg>) {
  return {};
}

JavaResult NoneJavaBridge::invoke(JavaObject, std::string_view, JavaType,
                                  std::span<const JavaArg>) {
  return {};
}

void NoneJavaBridge::releaseObject(JavaObject) {}

}  // namespace Platform
