// LaunchLinksSocialSdk: the social-network SDK of a host that is handed its
// links when it starts: the app link and the deferred app link that a launched
// app would get, given on the desktop's command line (--app-link,
// --deferred-app-link) or in the browser page's URL query ("link",
// "deferred-link"). It answers as an asynchronous SDK does: initialisation
// completes, and each link request is answered, from the first pump() after
// the call, which SdkPump runs at the start of the next frame, on the main
// thread. Activations are only counted. The links are handed over as text,
// never opened.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/SocialSdk.hpp"

namespace Platform {

class LaunchLinksSocialSdk final : public SocialSdk {
 public:
  LaunchLinksSocialSdk(std::string appLink, std::string deferredAppLink);

  bool isInitialized() const override { return initialized_; }
  void init(InitCallback onInitComplete) override;
  void activateApp() override { ++activations_; }
  void getAppLink(LinkCallback callback) override;
  void fetchDeferredAppLink(LinkCallback callback) override;
  void pump() override;

  int activations() const { return activations_; }

 private:
  std::string appLink_;
  std::string deferredAppLink_;
  bool initialized_ = false;
  int activations_ = 0;
  std::vector<std::function<void()>> due_;
};

}  // namespace Platform
