// The web build's main: reads and checks the content the page preloaded
// (/content, the same files the desktop reads), restores the player's saved
// data from IndexedDB, then runs the game's scene in the page's canvas on the
// browser's animation frames.
//
// The page's URL query stands for the desktop's command line:
//   autoplay=1 [autoplay-skill=S]  the bot plays, through pointer input only
//   seed=N, fixed-dt=S             a repeatable run
//   analytics-url=URL              the collector (else content/analytics.json)
//   link=URL, deferred-link=URL    the app links a launched app is handed
//   event-log=PATH                 every game event, one line each (a file of
//                                  the page's memory file system)
//   replay=PATH                    replays a recording undrawn, as fast as the
//                                  page runs, writing event-log=PATH; the
//                                  record is kept in memory, never saved
//   memory-record=1                the record in memory (tests that need a
//                                  fresh player)
// What the page says goes to its console; window.cornState (set every frame)
// tells a test where the run is: frames drawn, levels finished, whether the
// page is hidden, and whether the sound is paused.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "analytics/AddAnalytics.hpp"
#include "game/GameScene.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/tools/ContentHash.hpp"
#include "game/tools/RunTools.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/analytics/LaunchLinksSocialSdk.hpp"
#include "platform/device/Screen.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/prefs/PreferencesAutosave.hpp"
#include "platform/web/PageQuery.hpp"
#include "platform/web/WebAnalyticsSdk.hpp"
#include "platform/web/WebHost.hpp"
#include "platform/web/WebStorage.hpp"

namespace {

using Platform::Web::PageQuery;

constexpr const char* kContent = "/content";

// Everything a running page keeps: main() returns once the browser owns the
// frame loop, so none of it may live on main's stack.
struct Page {
  Game::GameContent content;
  std::unique_ptr<Platform::Web::WebAnalyticsSdk> analytics;
  std::unique_ptr<Platform::LaunchLinksSocialSdk> social;
  Game::RunTools tools;
  std::unique_ptr<Platform::Scene> scene;
  std::unique_ptr<Platform::Web::WebHost> host;
  int levelsFinished = 0;
};

Page* page = nullptr;

// JavaScript, kept as written.
// clang-format off
EM_JS(void, corn_replay_done, (int code), { window.cornReplayDone = code; });

EM_JS(void, corn_publish_state, (double frames, int hidden, int paused, int failed), {
  if (frames >= 1 && window.cornFirstFrame === undefined) window.cornFirstFrame = performance.now();
  window.cornState = {frames: frames, hidden: !!hidden, soundPaused: !!paused, failed: !!failed};
});
// clang-format on

std::optional<float> queryNumber(const char* key) {
  auto text = PageQuery::get(key);
  if (!text) return std::nullopt;
  try {
    return std::stof(*text);
  } catch (...) {
    std::fprintf(stderr, "corn: the page's %s=%s is not a number; ignored\n", key, text->c_str());
    return std::nullopt;
  }
}

std::string collectorUrl() {
  if (auto url = PageQuery::get("analytics-url")) return *url;
  return "";
}

bool openTools(const std::optional<Game::InputRecording>& replay, uint32_t seed, float frameTime) {
  Game::ToolOptions t;
  t.autoplay = PageQuery::get("autoplay").value_or("0") == "1";
  if (auto skill = queryNumber("autoplay-skill")) t.autoplaySkill = *skill;
  t.eventLogPath = PageQuery::get("event-log").value_or("");
  Game::RunIdentity id;
  id.seed = seed;
  id.frameTime = frameTime;
  id.record = Platform::Preferences::getString("PlayerData", "");
  if (replay) {
    t.replayPath = PageQuery::get("replay").value_or("");
    id.contentHash = Game::hashContentFolder(kContent);
  }
  std::string error;
  if (!page->tools.open(t, id, replay, error)) {
    std::fprintf(stderr, "corn: %s\n", error.c_str());
    return false;
  }
  return true;
}

void buildScene() {
  page->scene = std::make_unique<Platform::Scene>();
  page->scene->service<Platform::PreferencesAutosave>();
  Game::buildGameScene(*page->scene, page->content);
  Game::addAnalytics(*page->scene);
}

// A replay runs undrawn to its end inside this call, as the desktop's
// --no-render replay does.
int replayUndrawn(const std::string& path) {
  Game::InputRecording recording;
  std::string error;
  if (!Game::RunTools::readReplay(path, recording, error)) {
    std::fprintf(stderr, "corn: %s\n", error.c_str());
    return 2;
  }
  Platform::Random::seed(recording.seed);
  Platform::Screen::setSize(540, 960);
  const float frameTime = recording.frameTime;
  if (!openTools(recording, recording.seed, frameTime)) return 2;
  buildScene();
  page->tools.attach(*page->scene);
  while (!page->tools.done()) {
    page->tools.beforeFrame();
    page->scene->tick(frameTime);
    page->tools.afterFrame();
  }
  if (!page->tools.finish(error)) {
    std::fprintf(stderr, "corn: %s\n", error.c_str());
    return 1;
  }
  page->scene.reset();
  std::printf("corn: replay of %s done after %llu frames\n", path.c_str(),
              static_cast<unsigned long long>(page->tools.frame()));
  return 0;
}

void publish() {
  const auto& host = *page->host;
  corn_publish_state(static_cast<double>(host.framesDrawn()), host.hidden(),
                     page->host->audio().outputPaused(), 0);
}

void startGame() {
  using namespace Platform;
  const bool memoryRecord = PageQuery::get("memory-record").value_or("0") == "1";
  if (!memoryRecord) Preferences::open(Web::WebStorage::folder);
  std::string outbox =
      memoryRecord ? "" : std::string(Web::WebStorage::folder) + "/analytics-outbox.json";
  page->analytics = std::make_unique<Web::WebAnalyticsSdk>(outbox, collectorUrl());
  AnalyticsSdk::setCurrent(page->analytics.get());
  page->social = std::make_unique<LaunchLinksSocialSdk>(
      PageQuery::get("link").value_or(""), PageQuery::get("deferred-link").value_or(""));
  SocialSdk::setCurrent(page->social.get());

  Web::WebOptions options;
  options.contentDir = kContent;
  if (auto dt = queryNumber("fixed-dt")) options.fixedDt = *dt;
  uint32_t seed = 0;
  if (auto s = queryNumber("seed")) {
    seed = static_cast<uint32_t>(*s);
    Random::seed(seed);
  }
  if (!openTools(std::nullopt, seed, options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f)) {
    corn_publish_state(0, 0, 0, 1);
    return;
  }
  page->host = std::make_unique<Web::WebHost>(options);
  if (!page->host->start()) {
    corn_publish_state(0, 0, 0, 1);
    return;
  }
  buildScene();
  page->tools.attach(*page->scene);
  page->host->attach(*page->scene);
  page->host->setPagePointerInput(page->tools.windowPointerInput());
  page->host->setFrameHooks({[] { page->tools.beforeFrame(); },
                             [] {
                               page->tools.afterFrame();
                               // The event log reaches its file as levels end;
                               // a test reads it from the page's memory.
                               publish();
                             }});
  page->host->runForever();
}

}  // namespace

// Frame-time figures for the measuring script, in ms: "update-median
// update-p99 frame-median frame-p99 frames".
extern "C" EMSCRIPTEN_KEEPALIVE const char* corn_frame_times() {
  static std::string text;
  if (!page || !page->host) return "";
  const auto& u = page->host->updateTimes();
  const auto& t = page->host->frameTimes();
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f %.4f %zu", u.percentile(50) * 1000.0,
                u.percentile(99) * 1000.0, t.percentile(50) * 1000.0, t.percentile(99) * 1000.0,
                t.frames());
  text = buf;
  return text.c_str();
}

int main() {
  page = new Page;
  Game::ContentProblems problems;
  Game::loadContent(kContent, page->content, problems);
  for (const std::string& line : problems.lines()) std::fprintf(stderr, "%s\n", line.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "corn: %zu content fault%s in %s\n", problems.size(),
                 problems.size() == 1 ? "" : "s", kContent);
    corn_publish_state(0, 0, 0, 1);
    return 2;
  }
  if (auto replay = PageQuery::get("replay")) {
    int code = replayUndrawn(*replay);
    corn_replay_done(code);
    return code;
  }
  Platform::Web::WebStorage::restore(startGame);
  return 0;
}
