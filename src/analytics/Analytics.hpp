// Analytics: starts the social-network SDK when the game's scene is created,
// reports the app's activation to it and asks it for the app link that
// launched the game and for a deferred app link, which it only inspects and
// logs. Content places one in the game's scene (Game::addAnalytics).
//
// Links are outside input: they are parsed (Platform::Uri), never opened and
// never used as a path. A link that is present but is no valid absolute URI
// counts as a link without a query, so it writes the same error line as any
// link without "request_ids" in its query.
//
// The SDK answers on later frames; a component destroyed before an answer
// comes ignores it.
#pragma once

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/analytics/SocialSdk.hpp"

namespace QUOSK::Analytics {

class Analytics : public Platform::Component {
 protected:
  void awake() override;

 private:
  void OnApplicationRun();
  void Analytics_OnSocialInitialized();
  void DeepLinkCallback(const Platform::AppLinkResult& result);
  void DeferredDeepLinkCallback(const Platform::AppLinkResult& result);

  // Raised once, when the SDK reports its initialisation complete.
  Platform::Event<> OnSocialInitialized;
  Platform::Connections _subscriptions;
};

}  // namespace QUOSK::Analytics
