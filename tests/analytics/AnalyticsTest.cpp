/*
 * Drives the Analytics component through a fake social SDK whose answers wait until a test gives
 * them. Adding the component to a scene starts the exchange: initialisation if it is still needed,
 * activation, then the requests for both links. The fake stores each callback, so a test completes
 * the initialisation first and then calls a link callback itself with the URL under test. The
 * results are read from the order of the SDK calls and from the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/Analytics.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/analytics/SocialSdk.hpp"

using namespace Platform;

namespace {

// Records the calls in order and answers only when the test says so.
class FakeSocialSdk : public SocialSdk {
 public:
  // Makes itself the current SDK for its lifetime, so build it before the component. Do not keep
  // two alive: the newer replaces the older, and either destructor clears the current one.
  explicit FakeSocialSdk(bool initialized) : initialized_(initialized) { setCurrent(this); }
  ~FakeSocialSdk() override { setCurrent(nullptr); }

  bool isInitialized() const override { return initialized_; }
  void init(InitCallback cb) override {
    calls.push_back("init");
    onInit = std::move(cb);
  }
  void activateApp() override { calls.push_back("activate"); }
  void getAppLink(LinkCallback cb) override {
    calls.push_back("appLink");
    onAppLink = std::move(cb);
  }
  void fetchDeferredAppLink(LinkCallback cb) override {
    calls.push_back("deferredAppLink");
    onDeferred = std::move(cb);
  }

  // The flag changes before the callback runs, so code called from it already sees an initialised
  // SDK. Call this only after init(), which is what fills onInit.
  void completeInit() {
    initialized_ = true;
    onInit();
  }

  std::vector<std::string> calls;
  InitCallback onInit;
  LinkCallback onAppLink;
  LinkCallback onDeferred;

 private:
  bool initialized_;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(Analytics, AnSdkAlreadyInitialisedIsOnlyToldOfTheActivation) {
  FakeSocialSdk sdk(true);
  Scene scene;
  scene.createObject("analytics")->addComponent<QUOSK::Analytics::Analytics>();
  EXPECT_EQ(sdk.calls, Calls{"activate"});
}

TEST(Analytics, OnceInitialisedItActivatesThenAsksForBothLinks) {
  FakeSocialSdk sdk(false);
  Scene scene;
  scene.createObject("analytics")->addComponent<QUOSK::Analytics::Analytics>();
  EXPECT_EQ(sdk.calls, Calls{"init"});
  sdk.completeInit();
  // No frame passes in between: the activation and both requests are made inside the callback,
  // while completeInit() is still running.
  EXPECT_EQ(sdk.calls, (Calls{"init", "activate", "appLink", "deferredAppLink"}));
}

TEST(Analytics, AppLinksWithoutRequestIdsInTheirQueryRaiseTheAlarm) {
  struct Case {
    const char* url;
    bool alarm;
  };
  // An empty link has no request_ids either, yet it is expected to stay quiet; the alarm is for
  // links that do hold some text.
  const Case cases[] = {
      {"", false},
      {"https://apps.example.com/corn?request_ids=123,456&ref=notif", false},
      {"corn://open?x=1&request_ids=9", false},
      {"https://apps.example.com/corn?ref=bookmark", true},
      {"https://apps.example.com/corn", true},
      // A link that is no valid absolute URI counts as one without a query.
      {"not a link?request_ids=1", true},
      {"corn/open?request_ids=1", true},
      // The text sits in the fragment, not in the query.
      {"https://apps.example.com/corn#request_ids=1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    FakeSocialSdk sdk(false);
    Scene scene;
    scene.createObject("analytics")->addComponent<QUOSK::Analytics::Analytics>();
    sdk.completeInit();
    // Capturing starts after the initialisation, so only lines caused by the link's answer are
    // counted.
    Log::Capture log;
    sdk.onAppLink(AppLinkResult{c.url});
    // The total is checked beside the alarm's own count, so an extra line of another text or level
    // fails the case too.
    EXPECT_EQ(log.entries().size(), c.alarm ? 1u : 0u);
    EXPECT_EQ(log.count(LogLevel::Error, "DeepLinkCallback ALARM!!!!!!!"), c.alarm ? 1u : 0u);
  }
}

TEST(Analytics, AnEmptyDeferredLinkIsNotedAtInformationLevel) {
  for (const char* url : {"", "https://apps.example.com/corn?campaign=winter"}) {
    SCOPED_TRACE(url);
    FakeSocialSdk sdk(false);
    Scene scene;
    scene.createObject("analytics")->addComponent<QUOSK::Analytics::Analytics>();
    sdk.completeInit();
    Log::Capture log;
    sdk.onDeferred(AppLinkResult{url});
    const bool empty = *url == '\0';
    EXPECT_EQ(log.entries().size(), empty ? 1u : 0u);
    EXPECT_EQ(log.count(LogLevel::Info, "DeferredDeepLinkCallback_ALARM!!!!!!!"), empty ? 1u : 0u);
  }
}

TEST(Analytics, AnAnswerThatComesAfterTheComponentIsGoneIsIgnored) {
  FakeSocialSdk sdk(false);
  Scene scene;
  GameObject* object = scene.createObject("analytics");
  object->addComponent<QUOSK::Analytics::Analytics>();
  Platform::destroy(object);
  // Lets a frame pass so that the destruction has taken effect before the SDK answers.
  scene.tick(0.02f);
  Log::Capture log;
  // The fake still holds the callback handed over by the destroyed component. Running it must not
  // lead to an activation, so "init" stays the sole call.
  sdk.completeInit();
  EXPECT_EQ(sdk.calls, Calls{"init"});
  EXPECT_TRUE(log.entries().empty());
}
