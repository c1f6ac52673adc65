// The corn executable: parses the command line, opens the preference store,
// starts the desktop host and runs the scene in it. Until the game's scene is
// assembled the scene is the backend demo.
//
// Preferences: a windowed run keeps them in the data folder (--data-dir, or
// the user's data folder); a headless run keeps them in memory unless
// --data-dir names a folder, so tests and CI never read or change a player's
// saved record.
//
// Analytics: the level events go to an outbox in the same data folder (none
// without one) and to the collector that --analytics-url, or else the
// content's analytics.json, names; --app-link and
// --deferred-app-link stand for what the operating system hands a launched app.
#include <cstdio>
#include <filesystem>
#include <string>

#include "analytics/AddAnalytics.hpp"
#include "game/DemoScene.hpp"
#include "game/screens/Screens.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/analytics_desktop/AnalyticsSetting.hpp"
#include "platform/analytics_desktop/DesktopAnalyticsSdk.hpp"
#include "platform/analytics_desktop/DesktopSocialSdk.hpp"
#include "platform/desktop/CommandLine.hpp"
#include "platform/desktop/DesktopHost.hpp"
#include "platform/prefs/DataFolder.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/prefs/PreferencesAutosave.hpp"

int main(int argc, char** argv) {
  using namespace Platform;
  Desktop::DesktopOptions options;
  std::string error;
  if (!Desktop::parseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "corn: %s\n%s", error.c_str(), Desktop::usage().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", Desktop::usage().c_str());
    return 0;
  }
  if (!options.screen.empty() && !Game::hasScreen(options.screen)) {
    std::fprintf(stderr, "corn: --screen: no screen \"%s\" (vibration-console, workshop)\n",
                 options.screen.c_str());
    return 2;
  }
  if (options.seed) Random::seed(*options.seed);
  std::filesystem::path dataFolder;
  if (!options.headless || !options.dataDir.empty()) {
    dataFolder = resolveDataFolder(argc, argv);
    Preferences::open(dataFolder);
  }
  AnalyticsDesktop::AnalyticsOptions analyticsOptions;
  if (!dataFolder.empty()) {
    analyticsOptions.outboxFile = dataFolder / AnalyticsDesktop::kOutboxFileName;
  }
  analyticsOptions.collectorUrl = !options.analyticsUrl.empty()
                                      ? options.analyticsUrl
                                      : AnalyticsDesktop::collectorUrlFromContent(options.contentDir);
  AnalyticsDesktop::DesktopAnalyticsSdk analytics(std::move(analyticsOptions));
  AnalyticsSdk::setCurrent(&analytics);
  AnalyticsDesktop::DesktopSocialSdk social(options.appLink, options.deferredAppLink);
  SocialSdk::setCurrent(&social);

  std::printf("corn: the game is not yet playable; showing the runtime demo.\n");
  Desktop::DesktopHost host(options);
  if (!host.start()) return 1;
  int code = 0;
  {
    Scene scene;
    scene.service<PreferencesAutosave>();
    if (!options.screen.empty()) {
      Game::buildScreen(options.screen, scene);
    } else {
      Game::buildDemoScene(scene);
      Game::addAnalytics(scene);
    }
    code = host.run(scene);
  }
  Preferences::close();
  return code;
}
