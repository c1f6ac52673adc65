#include "game/host/ToolHost.hpp"

#include <chrono>
#include <cstdio>
#include <memory>

#include "game/ContentFaults.hpp"
#include "game/tools/ContentHash.hpp"
#include "game/tools/UndrawnRun.hpp"
#include "level/LevelController.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/desktop/DesktopHost.hpp"

namespace Game {

namespace {

// A run's fixed frame time: --fixed-dt, or the default for the runs that fix it.
float frameTimeOf(const HostOptions& options) {
  return options.fixedDt > 0 ? options.fixedDt : Platform::defaultFrameTime;
}

}  // namespace

bool prepareRun(HostOptions& options, std::optional<InputRecording>& replay, std::string& error) {
  if (!options.replayPath.empty()) {
    InputRecording recording;
    if (!RunTools::readReplay(options.replayPath, recording, error)) return false;
    options.seed = recording.seed;
    options.fixedDt = recording.frameTime;
    replay = std::move(recording);
  }
  if (!options.recordPath.empty()) {
    options.fixedDt = frameTimeOf(options);
    if (!options.seed) options.seed = 1;
  }
  return true;
}

bool openTools(const HostOptions& options, const std::string& contentDir, const std::string& record,
               std::optional<InputRecording> replay, RunTools& tools, std::string& error) {
  ToolOptions t;
  t.autoplay = options.autoplay;
  t.autoplaySkill = options.autoplaySkill;
  t.autoplayStrategy = options.autoplayStrategy;
  t.recordPath = options.recordPath;
  t.replayPath = options.replayPath;
  t.eventLogPath = options.eventLogPath;
  t.levels = options.levels;
  RunIdentity id;
  id.seed = options.seed.value_or(0);
  id.frameTime = frameTimeOf(options);
  id.record = record;
  // Hashing reads every content file: only the runs that compare it pay.
  if (!t.recordPath.empty() || replay) id.contentHash = hashContentFolder(contentDir);
  return tools.open(t, id, std::move(replay), error);
}

int runScene(const HostOptions& options, GameContent& content, const SceneBuilder& build,
             Platform::Desktop::DesktopHost* host, RunTools& tools, std::string& stats,
             ContentWatcher* watcher) {
  auto scene = std::make_unique<Platform::Scene>();
  build(*scene, content);
  // Reloaded content waits until no level is in play: the level being played
  // finishes with the content it began with.
  bool levelInPlay = false;
  Platform::Connections levelWatch;
  using Corn::LevelSystem::LevelController;
  levelWatch += LevelController::LevelStarted.connect([&levelInPlay](int) { levelInPlay = true; });
  levelWatch += LevelController::LevelFinished.connect(
      [&levelInPlay](bool, int, int) { levelInPlay = false; });
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  // After a frame: looks at the folder about once a second of wall time,
  // draws a broken folder's faults, and says whether a sound one is due.
  auto watchContent = [&]() -> bool {
    if (!watcher) return false;
    const double now = std::chrono::duration<double>(Clock::now() - started).count();
    if (watcher->poll(now)) {
      for (const std::string& line : watcher->faults()) Platform::Log::warning(line);
      showContentFaults(*scene, watcher->faults());
    }
    return watcher->hasPending() && !levelInPlay;
  };
  auto rebuild = [&] {
    tools.detach();
    scene.reset();  // the old scene goes before the new one becomes current
    content = watcher->takePending();
    Platform::Log::info("content: reloaded from " + content.folder);
    scene = std::make_unique<Platform::Scene>();
    build(*scene, content);
    tools.attach(*scene);
  };

  int code = 0;
  if (host) {
    tools.attach(*scene);
    host->setWindowPointerInput(tools.windowPointerInput());
    bool swap = false;
    host->setFrameHooks({[&tools] { tools.beforeFrame(); },
                         [&] {
                           tools.afterFrame();
                           swap = watchContent();
                         },
                         [&] { return tools.done() || swap; }});
    while (true) {
      code = host->run(*scene);
      if (!swap || tools.done() || code != 0 || Platform::Desktop::DesktopHost::exitSignal() != 0) {
        break;
      }
      swap = false;
      rebuild();
    }
    host->setFrameHooks({});
    if (options.headless && options.stats) stats = "stats: " + host->frameTimes().summary();
  } else {
    UndrawnRun run;
    run.frameTime = frameTimeOf(options);
    run.frames = options.frames;
    run.stats = options.stats;
    run.width = options.width;
    run.height = options.height;
    // SIGTERM and SIGINT end an undrawn run as they end a drawn one.
    run.interrupted = [] { return Platform::Desktop::DesktopHost::exitSignal() != 0; };
    run.afterFrame = [&]() -> Platform::Scene* {
      if (!watchContent()) return nullptr;
      rebuild();
      return scene.get();
    };
    std::string summary;
    runUndrawn(*scene, tools, run, &summary);
    if (options.stats) stats = "stats: " + summary;
  }
  std::string error;
  if (!tools.finish(error)) {
    if (!error.empty()) std::fprintf(stderr, "corn: %s\n", error.c_str());
    if (code == 0) code = 1;
  }
  tools.detach();
  return code;
}

}  // namespace Game
