/*
 * Stays registered with the scene for its own lifetime and looks up both current SDKs every frame,
 * so a replacement needs no re-registration.
 */
#include "platform/analytics/SdkPump.hpp"

#include "platform/analytics/AnalyticsSdk.hpp"
#include "platform/analytics/SocialSdk.hpp"

namespace Platform {

SdkPump::SdkPump(Scene& scene) : scene_(scene) {
  scene_.addSystem(*this, kOrder);
}

SdkPump::~SdkPump() {
  scene_.removeSystem(*this);
}

void SdkPump::inputPhase() {
  AnalyticsSdk::current().pump();
  SocialSdk::current().pump();
}

}  // namespace Platform
