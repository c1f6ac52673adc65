// The social-network SDK of the web build: the app link and the deferred app
// link are the page's URL query values "link" and "deferred-link" (what a
// shared link or an ad's landing URL would carry). It answers as an
// asynchronous SDK does, from the first pump() after each call. The links are
// handed over as text, never opened.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/SocialSdk.hpp"

namespace Platform::Web {

class WebSocialSdk final : public SocialSdk {
 public:
  WebSocialSdk(std::string appLink, std::string deferredAppLink);

  bool isInitialized() const override { return initialized_; }
  void init(InitCallback onInitComplete) override;
  void activateApp() override {}
  void getAppLink(LinkCallback callback) override;
  void fetchDeferredAppLink(LinkCallback callback) override;
  void pump() override;

 private:
  std::string appLink_;
  std::string deferredAppLink_;
  bool initialized_ = false;
  std::vector<std::function<void()>> due_;
};

}  // namespace Platform::Web
