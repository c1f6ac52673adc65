// App links on any text: the parser never crashes, what it accepts has a
// scheme and keeps its parts within the text, and the game's handling of a
// launch link (the check for request ids) logs at most its one line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/Analytics.hpp"
#include "fuzz/FuzzCheck.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/analytics/SocialSdk.hpp"
#include "platform/analytics/Uri.hpp"

namespace {

// Initialised at once; keeps the launch link's callback for the input.
class LinkSdk : public Platform::SocialSdk {
 public:
  LinkSdk() { setCurrent(this); }
  ~LinkSdk() override { setCurrent(nullptr); }
  bool isInitialized() const override { return initialized_; }
  void init(InitCallback cb) override {
    initialized_ = true;
    cb();
  }
  void activateApp() override {}
  void getAppLink(LinkCallback cb) override { onAppLink = std::move(cb); }
  void fetchDeferredAppLink(LinkCallback cb) override { onDeferred = std::move(cb); }

  LinkCallback onAppLink;
  LinkCallback onDeferred;

 private:
  bool initialized_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (std::optional<Platform::Uri> uri = Platform::Uri::parseAbsolute(text)) {
    FUZZ_CHECK(!uri->scheme.empty());
    FUZZ_CHECK(text.find(uri->scheme) == 0);
    FUZZ_CHECK(uri->lowerScheme().size() == uri->scheme.size());
    FUZZ_CHECK(uri->host.size() < text.size() && uri->query.size() < text.size());
  }

  LinkSdk sdk;
  Platform::Scene scene;
  scene.createObject("analytics")->addComponent<QUOSK::Analytics::Analytics>();
  FUZZ_CHECK(sdk.onAppLink && sdk.onDeferred);
  Platform::Log::Capture log;
  sdk.onAppLink(Platform::AppLinkResult{text});
  sdk.onDeferred(Platform::AppLinkResult{text});
  FUZZ_CHECK(log.entries().size() <= 1);
  return 0;
}
