/*
 * Answers the social SDK's requests from two links fixed at construction. Each request is queued
 * as a closure that captures this and runs in a later pump(), so a callback does not run inside
 * the call that asked for it.
 */
#include "platform/web/WebSocialSdk.hpp"

#include <utility>

namespace Platform::Web {

WebSocialSdk::WebSocialSdk(std::string appLink, std::string deferredAppLink)
    : appLink_(std::move(appLink)), deferredAppLink_(std::move(deferredAppLink)) {}

void WebSocialSdk::init(InitCallback onInitComplete) {
  due_.push_back([this, cb = std::move(onInitComplete)] {
    initialized_ = true;
    if (cb) cb();
  });
}

void WebSocialSdk::getAppLink(LinkCallback callback) {
  due_.push_back([this, cb = std::move(callback)] {
    if (cb) cb(AppLinkResult{appLink_});
  });
}

void WebSocialSdk::fetchDeferredAppLink(LinkCallback callback) {
  due_.push_back([this, cb = std::move(callback)] {
    if (cb) cb(AppLinkResult{deferredAppLink_});
  });
}

void WebSocialSdk::pump() {
  if (due_.empty()) return;
  // Requests made by these callbacks wait for the next pump.
  std::vector<std::function<void()>> now;
  // The swap empties due_ before any callback runs, so a new request cannot reallocate the list
  // being walked.
  now.swap(due_);
  for (auto& f : now) f();
}

}  // namespace Platform::Web
