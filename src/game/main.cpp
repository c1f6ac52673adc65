// The corn executable: parses the command line, opens the preference store,
// starts the desktop host and runs the scene in it. Until the game's scene is
// assembled the scene is the backend demo.
//
// Preferences: a windowed run keeps them in the data folder (--data-dir, or
// the user's data folder); a headless run keeps them in memory unless
// --data-dir names a folder, so tests and CI never read or change a player's
// saved record. SIGTERM and SIGINT end the run as closing the window does.
#include <cstdio>
#include <string>

#include "game/DemoScene.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/desktop/CommandLine.hpp"
#include "platform/desktop/DesktopHost.hpp"
#include "platform/prefs/DataFolder.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/prefs/PreferencesAutosave.hpp"

int main(int argc, char** argv) {
  using namespace Platform;
  // First: a SIGTERM or SIGINT from here on ends the run through the normal
  // exit below, record saved.
  Desktop::DesktopHost::installExitSignals();
  Desktop::DesktopOptions options;
  std::string error;
  if (!Desktop::parseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "corn: %s (corn --help lists the options)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", Desktop::usage().c_str());
    return 0;
  }
  if (options.seed) Random::seed(*options.seed);
  if (!options.headless || !options.dataDir.empty()) {
    Preferences::open(resolveDataFolder(options.dataDir));
  }

  std::printf("corn: the game is not yet playable; showing the runtime demo.\n");
  Desktop::DesktopHost host(options);
  if (!host.start()) return 1;
  int code = 0;
  {
    Scene scene;
    scene.service<PreferencesAutosave>();
    Game::buildDemoScene(scene);
    code = host.run(scene);
  }
  Preferences::close();
  return code;
}
