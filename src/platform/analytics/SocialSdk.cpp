#include "platform/analytics/SocialSdk.hpp"

namespace Platform {

namespace {

class NoneSocialSdk final : public SocialSdk {
 public:
  bool isInitialized() const override { return false; }
  void init(InitCallback) override {}
  void activateApp() override {}
  void getAppLink(LinkCallback) override {}
  void fetchDeferredAppLink(LinkCallback) override {}
};

NoneSocialSdk& noneSdk() {
  static NoneSocialSdk none;
  return none;
}

SocialSdk* installed = nullptr;

}  // namespace

SocialSdk::~SocialSdk() {
  if (installed == this) installed = nullptr;
}

SocialSdk& SocialSdk::current() {
  return installed ? *installed : noneSdk();
}

void SocialSdk::setCurrent(SocialSdk* sdk) {
  installed = sdk;
}

}  // namespace Platform
