// The corn executable's side of the run tools (game/tools/RunTools.hpp):
// reading the command line's tool flags into a run, and running the scene
// with them, drawn by the desktop host or, with --no-render, not drawn at
// all. Lives with main() because it knows the desktop host; the tools
// themselves do not.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/ContentWatcher.hpp"
#include "game/content/Content.hpp"
#include "game/host/CommandLine.hpp"
#include "game/tools/RunTools.hpp"

namespace Platform {
class Scene;
namespace Desktop {
class DesktopHost;
}
}  // namespace Platform

namespace Game {

// Before the scene is built: reads a --replay recording, whose seed and
// frame time become the run's, and gives recorded or replayed runs a fixed
// frame time (1/60 s unless --fixed-dt says otherwise) and seed (1 unless
// --seed says otherwise), so the same input gives the same game. False with
// one line in `error`.
bool prepareRun(HostOptions& options, std::optional<InputRecording>& replay, std::string& error);

// Opens the tools for this run: `contentDir` is the folder the game's content
// was read from, `record` the saved player record as the run found it.
bool openTools(const HostOptions& options, const std::string& contentDir, const std::string& record,
               std::optional<InputRecording> replay, RunTools& tools, std::string& error);

// Builds a scene from content, for runScene (again when content reloads).
using SceneBuilder = std::function<void(Platform::Scene&, const GameContent&)>;

// Builds the scene from `content` and runs it until --frames, the tools' end
// (--levels, a replay's end), or the window closes. `host` is null with
// --no-render. Returns the exit code; with --stats on a headless run `stats`
// gets the frame-time line, which main() prints after everything else.
//
// With a `watcher` (--watch-content) the content folder is looked at about
// once a second: a broken change has its faults logged and drawn over the
// game, which goes on; a sound one replaces `content` as soon as no level is
// in play (the level being played finishes with the old content): the scene
// is built anew from it and starts at its menu, from the player's record,
// which the swap leaves as it is. The tools carry their frame count,
// recording and event log across the new scene. In a window each scene is
// one host run, so --frames and --screenshot count from the newest scene.
int runScene(const HostOptions& options, GameContent& content, const SceneBuilder& build,
             Platform::Desktop::DesktopHost* host, RunTools& tools, std::string& stats,
             ContentWatcher* watcher = nullptr);

}  // namespace Game
