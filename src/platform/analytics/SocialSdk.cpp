/*
 * Holds a non-owning pointer to the installed social SDK, with a shared fallback that drops
 * callbacks without running them.
 */
#include "platform/analytics/SocialSdk.hpp"

namespace Platform {

namespace {

class NoneSocialSdk final : public SocialSdk {
 public:
  // Stays false even after init, which completes nothing here.
  bool isInitialized() const override { return false; }
  void init(InitCallback) override {}
  void activateApp() override {}
  void getAppLink(LinkCallback) override {}
  void fetchDeferredAppLink(LinkCallback) override {}
};

NoneSocialSdk& noneSocialSdk() {
  static NoneSocialSdk none;
  return none;
}

SocialSdk* installedSocialSdk = nullptr;

}  // namespace

SocialSdk::~SocialSdk() {
  // Compared first, so destroying an SDK that was already replaced does not uninstall the current
  // one.
  if (installedSocialSdk == this) installedSocialSdk = nullptr;
}

SocialSdk& SocialSdk::current() {
  return installedSocialSdk ? *installedSocialSdk : noneSocialSdk();
}

void SocialSdk::setCurrent(SocialSdk* sdk) {
  installedSocialSdk = sdk;
}

}  // namespace Platform
