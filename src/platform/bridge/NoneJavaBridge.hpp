// The bridge of platforms without Java (desktop play, headless runs): no class
// exists, so every field read and constructor yields an empty handle, every
// query false or an absent array, and calls do nothing. It says so once, with
// one information line when it is made, and stays silent afterwards, so game
// code that tries Java on every platform needs no platform test of its own.
#pragma once

#include "platform/bridge/JavaBridge.hpp"

namespace Platform {

class NoneJavaBridge final : public JavaBridge {
 public:
  NoneJavaBridge();

 protected:
  JavaObject staticObjectField(std::string_view className, std::string_view fieldName,
                               std::string_view fieldClass) override;
  JavaObject construct(std::string_view className, std::span<const JavaArg> args) override;
  JavaResult invoke(JavaObject target, std::string_view method, JavaType returns,
                    std::span<const JavaArg> args) override;
  void releaseObject(JavaObject object) override;
};

}  // namespace Platform
