/*
 * Keeps one non-owning pointer to the installed SDK and falls back to a shared do-nothing
 * instance, so callers of current never test for null.
 */
#include "platform/analytics/AnalyticsSdk.hpp"

namespace Platform {

namespace {

class NoneAnalyticsSdk final : public AnalyticsSdk {
 public:
  void reportEvent(std::string_view, const EventParams&) override {}
  void sendEventsBuffer() override {}
};

NoneAnalyticsSdk& noneSdk() {
  static NoneAnalyticsSdk none;
  return none;
}

AnalyticsSdk* installed = nullptr;

}  // namespace

AnalyticsSdk::~AnalyticsSdk() {
  // An SDK already replaced must leave its successor installed.
  if (installed == this) installed = nullptr;
}

AnalyticsSdk& AnalyticsSdk::current() {
  return installed ? *installed : noneSdk();
}

void AnalyticsSdk::setCurrent(AnalyticsSdk* sdk) {
  installed = sdk;
}

}  // namespace Platform
