/*
 * Start-up takes one of two paths. An SDK that is already initialised only gets the activation
 * call, and no links are requested. Otherwise init is called, and its callback raises an event
 * whose handler activates the app and requests both links.
 */
#include "analytics/Analytics.hpp"

#include "platform/Log.hpp"
#include "platform/Ref.hpp"
#include "platform/analytics/Uri.hpp"

namespace QUOSK::Analytics {

using Platform::AppLinkResult;
using Platform::SocialSdk;

void Analytics::awake() {
  // Connected before OnApplicationRun, so the handler is in place even if init answers at once.
  _subscriptions += OnSocialInitialized.connect(this, &Analytics::Analytics_OnSocialInitialized);
  OnApplicationRun();
}

void Analytics::OnApplicationRun() {
  SocialSdk& sdk = SocialSdk::current();
  if (sdk.isInitialized()) {
    sdk.activateApp();
    return;
  }
  // The callback holds a Ref, not this, because it may run after the component is gone; get() then
  // yields null.
  Platform::Ref<Analytics> self(this);
  sdk.init([self] {
    if (Analytics* a = self.get()) a->OnSocialInitialized.raise();
  });
}

void Analytics::Analytics_OnSocialInitialized() {
  SocialSdk& sdk = SocialSdk::current();
  sdk.activateApp();
  Platform::Ref<Analytics> self(this);
  sdk.getAppLink([self](const AppLinkResult& r) {
    if (Analytics* a = self.get()) a->DeepLinkCallback(r);
  });
  sdk.fetchDeferredAppLink([self](const AppLinkResult& r) {
    if (Analytics* a = self.get()) a->DeferredDeepLinkCallback(r);
  });
}

void Analytics::DeepLinkCallback(const AppLinkResult& result) {
  if (result.url.empty()) return;
  std::optional<Platform::Uri> uri = Platform::Uri::parseAbsolute(result.url);
  const std::string query = uri ? uri->query : std::string();
  if (query.find("request_ids") == std::string::npos) {
    Platform::Log::error("DeepLinkCallback ALARM!!!!!!!");
  }
}

// Here the empty url is what gets logged, whereas DeepLinkCallback returns silently on it.
void Analytics::DeferredDeepLinkCallback(const AppLinkResult& result) {
  if (result.url.empty()) Platform::Log::info("DeferredDeepLinkCallback_ALARM!!!!!!!");
}

}  // namespace QUOSK::Analytics
