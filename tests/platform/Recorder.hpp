// A component that writes each call point it receives into a shared journal,
// as "<label>.<hook>", so tests can compare call orders across objects.
#pragma once

#include <string>
#include <vector>

#include "platform/Scene.hpp"

namespace TestSupport {

using Journal = std::vector<std::string>;

class Recorder : public Platform::Component {
 public:
  Journal* journal = nullptr;
  std::string label;
  bool recordTicks = false;

  Recorder() = default;
  Recorder(Journal& j, std::string l, bool ticks = false)
      : journal(&j), label(std::move(l)), recordTicks(ticks) {}

 protected:
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    if (recordTicks) note("update");
  }
  void fixedUpdate() override {
    if (recordTicks) note("fixed");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
};

}  // namespace TestSupport
