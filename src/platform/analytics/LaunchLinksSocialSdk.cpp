/*
 * Queues each request as a closure and runs the queue from pump in the order the requests were
 * made. The closures capture this, and read the links when they run.
 */
#include "platform/analytics/LaunchLinksSocialSdk.hpp"

#include <utility>

namespace Platform {

LaunchLinksSocialSdk::LaunchLinksSocialSdk(std::string appLink, std::string deferredAppLink)
    : appLink_(std::move(appLink)), deferredAppLink_(std::move(deferredAppLink)) {}

void LaunchLinksSocialSdk::init(InitCallback onInitComplete) {
  due_.push_back([this, cb = std::move(onInitComplete)] {
    // Set first, so the callback already sees isInitialized as true.
    initialized_ = true;
    if (cb) cb();
  });
}

void LaunchLinksSocialSdk::getAppLink(LinkCallback callback) {
  due_.push_back([this, cb = std::move(callback)] {
    if (cb) cb(AppLinkResult{appLink_});
  });
}

void LaunchLinksSocialSdk::fetchDeferredAppLink(LinkCallback callback) {
  due_.push_back([this, cb = std::move(callback)] {
    if (cb) cb(AppLinkResult{deferredAppLink_});
  });
}

void LaunchLinksSocialSdk::pump() {
  if (due_.empty()) return;
  // Requests made by these callbacks wait for the next pump.
  std::vector<std::function<void()>> now;
  // Looping over a separate list also keeps a callback's push_back from invalidating the
  // iteration.
  now.swap(due_);
  for (auto& f : now) f();
}

}  // namespace Platform
