// SocialSdk: the social-network SDK as the game sees it, for the Analytics
// start-up component: is-initialised, initialise with a completion callback,
// activate the app, get the app link that launched the game, and fetch a
// deferred app link.
//
// Every callback runs on the main thread, never inside the call that asked
// for it: an SDK delivers it from pump(), which SdkPump calls at the start of
// every frame, so a request made in a creation hook is answered on a later
// frame, as an asynchronous SDK answers. current() follows AnalyticsSdk's
// rules; the none SDK never completes an initialisation and answers no
// request.
#pragma once

#include <functional>
#include <string>

namespace Platform {

// What an app-link request hands back. Only the link's text is read; empty
// means the app was launched without a link.
struct AppLinkResult {
  std::string url;
};

class SocialSdk {
 public:
  using InitCallback = std::function<void()>;
  using LinkCallback = std::function<void(const AppLinkResult&)>;

  SocialSdk() = default;
  SocialSdk(const SocialSdk&) = delete;
  SocialSdk& operator=(const SocialSdk&) = delete;
  virtual ~SocialSdk();

  virtual bool isInitialized() const = 0;
  virtual void init(InitCallback onInitComplete) = 0;
  virtual void activateApp() = 0;
  virtual void getAppLink(LinkCallback callback) = 0;
  virtual void fetchDeferredAppLink(LinkCallback callback) = 0;
  // Delivers the callbacks that were due before this call.
  virtual void pump() {}

  static SocialSdk& current();
  static void setCurrent(SocialSdk* sdk);
};

}  // namespace Platform
