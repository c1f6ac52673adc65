#include "game/host/ToolHost.hpp"

#include <cstdio>

#include "game/tools/ContentHash.hpp"
#include "game/tools/UndrawnRun.hpp"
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

int runScene(const HostOptions& options, Platform::Scene& scene,
             Platform::Desktop::DesktopHost* host, RunTools& tools) {
  int code = 0;
  if (host) {
    tools.attach(scene);
    host->setWindowPointerInput(tools.windowPointerInput());
    host->setFrameHooks({[&tools] { tools.beforeFrame(); }, [&tools] { tools.afterFrame(); },
                         [&tools] { return tools.done(); }});
    code = host->run(scene);
    host->setFrameHooks({});
  } else {
    UndrawnRun run;
    run.frameTime = frameTimeOf(options);
    run.frames = options.frames;
    run.stats = options.stats;
    run.width = options.width;
    run.height = options.height;
    // SIGTERM and SIGINT end an undrawn run as they end a drawn one.
    run.interrupted = [] { return Platform::Desktop::DesktopHost::exitSignal() != 0; };
    std::string summary;
    runUndrawn(scene, tools, run, &summary);
    if (options.stats) std::printf("stats: %s\n", summary.c_str());
  }
  std::string error;
  if (!tools.finish(error)) {
    if (!error.empty()) std::fprintf(stderr, "corn: %s\n", error.c_str());
    if (code == 0) code = 1;
  }
  return code;
}

}  // namespace Game
