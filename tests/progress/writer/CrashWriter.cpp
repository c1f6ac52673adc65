// The writer the crash test kills: it opens the store in the folder given on
// its command line and advances the player record forever, saving after each
// step and then printing the level it saved, one line per save. Every value it
// writes is a function of the level, so a reader can tell a record that was
// really written from a mix of two.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/prefs/Preferences.hpp"
#include "progress/PlayerStatistics.hpp"

using Platform::Preferences;
using QUOSK::PlayerStats::PlayerStatistics;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: corn-prefs-crash-writer FOLDER\n");
    return 2;
  }
  if (Preferences::open(argv[1]) != Platform::PreferenceStore::Mode::Owner) return 3;
  while (true) {
    PlayerStatistics::UpLevel();
    PlayerStatistics::AddStars(1);
    PlayerStatistics::AddMoney(2, {});
    int level = PlayerStatistics::Level();
    Preferences::setInt("crash.level", level);
    // Files of changing length, so that a torn write would show.
    Preferences::setString("crash.padding", std::string(static_cast<size_t>(level % 300), 'x'));
    if (!Preferences::save()) return 4;
    std::string line = std::to_string(level) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return 5;
    }
  }
}
