// The corn executable. Until the game's scene is assembled it runs a small
// demo scene headless for a few seconds of game time and prints what happened.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/DemoScene.hpp"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: corn [--content DIR]\n");
      return 0;
    }
  }
  return Game::runDemo(3.0f);
}
