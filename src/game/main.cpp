// The corn executable: parses the command line, reads and checks the content
// folder, opens the preference store, starts the desktop host and runs the
// game's scene in it.
//
//   corn                      plays the game
//   corn --check-content [D]  checks a content folder, prints one line per
//                             fault, exits 0 when there is none and 2 otherwise
//   corn --demo               the runtime demo scene
//
// A content folder with faults stops the game before anything else happens:
// the faults go to stderr and the exit status is 2, and the player's record
// is never opened, so broken content can not reset or change it.
//
// Preferences: a windowed run keeps them in the data folder (--data-dir, or
// the user's data folder); a headless run keeps them in memory unless
// --data-dir names a folder, so tests and CI never read or change a player's
// saved record.
#include <cstdio>
#include <string>

#include "game/ContentFolder.hpp"
#include "game/DemoScene.hpp"
#include "game/GameScene.hpp"
#include "game/content/ContentLoader.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/desktop/CommandLine.hpp"
#include "platform/desktop/DesktopHost.hpp"
#include "platform/prefs/DataFolder.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/prefs/PreferencesAutosave.hpp"

#ifndef CORN_CONTENT_DIR
#define CORN_CONTENT_DIR ""
#endif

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

  Game::GameContent content;
  if (!options.demo) {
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

  if (options.seed) Random::seed(*options.seed);
  if (!options.headless || !options.dataDir.empty()) {
    Preferences::open(resolveDataFolder(argc, argv));
  }

  Desktop::DesktopHost host(options);
  if (!host.start()) return 1;
  int code = 0;
  {
    Scene scene;
    scene.service<PreferencesAutosave>();
    if (options.demo) {
      Game::buildDemoScene(scene);
    } else {
      Game::buildGameScene(scene, content);
    }
    code = host.run(scene);
  }
  Preferences::close();
  return code;
}
