// The corn executable: parses the command line, reads and checks the content
// folder, opens the preference store, starts the desktop host and runs the
// game's scene in it.
//
//   corn                      plays the game
//   corn --check-content [D]  checks a content folder, prints one line per
//                             fault, exits 0 when there is none and 2 otherwise
//   corn --demo               the runtime demo scene
//   corn --screen NAME        a developer screen (vibration-console, workshop)
//   corn --autoplay, --record FILE, --replay FILE, --event-log FILE,
//        --no-render, --levels N, --start-level N
//                             the tools that play and measure the game
//                             (game/tools/RunTools.hpp, game/host/ToolHost.hpp)
//
// A content folder with faults stops the game before anything else happens:
// the faults go to stderr and the exit status is 2, and the player's record
// is never opened, so broken content can not reset or change it.
//
// Preferences: a windowed run keeps them in the data folder (--data-dir, or
// the user's data folder); a headless run keeps them in memory unless
// --data-dir names a folder, so tests and CI never read or change a player's
// saved record. SIGTERM and SIGINT end the run as closing the window does,
// from the first instruction on. A run that keeps a record and could not save
// it at its end exits with status 1 after one line, even if it played on in
// memory.
//
// Analytics: the level events go to an outbox in the same data folder (none
// without one) and to the collector that --analytics-url, or else the
// content's analytics.json (read with the content, so the demo and the
// developer screens have none) names; --app-link and
// --deferred-app-link stand for what the operating system hands a launched app.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "analytics/AddAnalytics.hpp"
#include "game/ContentFolder.hpp"
#include "game/DemoScene.hpp"
#include "game/GameScene.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/host/CommandLine.hpp"
#include "game/host/ToolHost.hpp"
#include "game/screens/Screens.hpp"
#include "platform/LogConsole.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/analytics/LaunchLinksSocialSdk.hpp"
#include "platform/analytics_desktop/DesktopAnalyticsSdk.hpp"
#include "platform/desktop/DesktopHost.hpp"
#include "platform/prefs/DataFolder.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/prefs/PreferencesAutosave.hpp"
#include "progress/PlayerStatistics.hpp"

namespace {

// The exit signals' handler goes in before the executable's statics are
// made and long before main(), so a SIGTERM or SIGINT in a run's first
// milliseconds (the content check, the libraries' start) ends it through the
// normal exit below, record saved, instead of killing it outright. One that
// came while the launcher held the signals blocked is taken then too.
__attribute__((constructor(101))) void installExitSignalsFirst() {
  Platform::Desktop::DesktopHost::installExitSignals();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Platform;
  Game::HostOptions options;
  std::string error;
  if (!Game::parseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "corn: %s (corn --help lists the options)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", Game::helpText().c_str());
    return 0;
  }
  // The log for the rest of the run: the console shows what --log-level
  // lets through, --log-file keeps every line, and runs without a window
  // fold a line repeated in a row.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile(nullptr, std::fclose);
  if (!options.logFile.empty()) {
    logFile.reset(std::fopen(options.logFile.c_str(), "w"));
    if (!logFile) {
      std::fprintf(stderr, "corn: --log-file: cannot write %s\n", options.logFile.c_str());
      return 2;
    }
  }
  LogConsole console(stderr, Game::leastShown(options.logLevel),
                     options.headless || options.autoplay || !options.replayPath.empty(),
                     logFile.get());
  Log::setSink(console.sink());
  struct SinkBack {
    ~SinkBack() { Log::setSink({}); }
  } sinkBack;
  if (!options.screen.empty() && !Game::hasScreen(options.screen)) {
    std::fprintf(stderr, "corn: --screen: no screen \"%s\" (vibration-console, workshop)\n",
                 options.screen.c_str());
    return 2;
  }

  Game::GameContent content;
  const bool game = !options.demo && options.screen.empty();
  if (game || options.checkContent) {
    const std::string folder = Game::findContentFolder(options.contentDir, CORN_CONTENT_DIR);
    Game::ContentProblems problems;
    Game::loadContent(folder, content, problems);
    for (const std::string& line : problems.lines()) std::fprintf(stderr, "%s\n", line.c_str());
    if (!problems.empty()) {
      std::fprintf(stderr, "corn: %zu content fault%s in %s\n", problems.size(),
                   problems.size() == 1 ? "" : "s", folder.c_str());
      return 2;
    }
    // The host reads the pictures sprites name from the same folder.
    options.contentDir = folder;
    if (options.checkContent) {
      std::printf("corn: content in %s is sound\n", folder.c_str());
      return 0;
    }
  }

  std::optional<Game::InputRecording> replay;
  if (!Game::prepareRun(options, replay, error)) {
    std::fprintf(stderr, "corn: %s\n", error.c_str());
    return 2;
  }
  if (options.seed) Random::seed(*options.seed);
  std::filesystem::path dataFolder;
  // A run that keeps a record (a window, or --data-dir) must end with it on
  // disk; a headless run without --data-dir keeps it in memory by choice.
  const bool keepsRecord = !options.headless || !options.dataDir.empty();
  PreferenceStore::Mode storeMode = PreferenceStore::Mode::Memory;
  if (keepsRecord) {
    dataFolder = resolveDataFolder(options.dataDir);
    storeMode = Preferences::open(dataFolder);
  }
  AnalyticsDesktop::AnalyticsOptions analyticsOptions;
  if (!dataFolder.empty()) {
    analyticsOptions.outboxFile = dataFolder / AnalyticsDesktop::kOutboxFileName;
  }
  analyticsOptions.collectorUrl =
      !options.analyticsUrl.empty() ? options.analyticsUrl : content.analytics.collectorUrl;
  AnalyticsDesktop::DesktopAnalyticsSdk analytics(std::move(analyticsOptions));
  AnalyticsSdk::setCurrent(&analytics);
  LaunchLinksSocialSdk social(options.appLink, options.deferredAppLink);
  SocialSdk::setCurrent(&social);

  if (options.startLevel) {
    QUOSK::PlayerStats::PlayerStatistics::Data start;
    start.level = *options.startLevel;
    Preferences::setString(QUOSK::PlayerStats::PlayerStatistics::DataKey, toJsonText(start));
  }
  // The record as this run found it, before the game writes it at its start.
  const std::string record = Preferences::getString(QUOSK::PlayerStats::PlayerStatistics::DataKey);
  Game::RunTools tools;
  if (!Game::openTools(options, options.contentDir, record, std::move(replay), tools, error)) {
    std::fprintf(stderr, "corn: %s\n", error.c_str());
    Preferences::close();
    return 2;
  }
  std::optional<Desktop::DesktopHost> host;
  if (!options.noRender) {
    host.emplace(options);
    if (!host->start()) return 1;
  }
  int code = 0;
  std::string stats;
  {
    const Game::SceneBuilder build = [&options](Scene& scene, const Game::GameContent& from) {
      scene.service<PreferencesAutosave>();
      if (!options.screen.empty()) {
        Game::buildScreen(options.screen, scene);
      } else if (options.demo) {
        Game::buildDemoScene(scene);
      } else {
        Game::buildGameScene(scene, from);
        Game::addAnalytics(scene);
      }
    };
    std::optional<Game::ContentWatcher> watcher;
    if (options.watchContent && game) watcher.emplace(options.contentDir);
    code = Game::runScene(options, content, build, host ? &*host : nullptr, tools, stats,
                          watcher ? &*watcher : nullptr);
  }
  // The game may have gone on in memory (the store said why when it opened),
  // but the run did not do what it was for: the exit status says so.
  const bool saved = Preferences::save();
  Preferences::close();
  if (keepsRecord && (storeMode != PreferenceStore::Mode::Owner || !saved)) {
    std::fprintf(stderr, "corn: the record could not be saved in %s; this run's progress is lost\n",
                 dataFolder.empty() ? "any data folder" : dataFolder.c_str());
    if (code == 0) code = 1;
  }
  console.flush();
  if (!stats.empty()) std::printf("%s\n", stats.c_str());
  return code;
}
