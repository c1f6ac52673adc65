// The content watcher on a copy of the shipped content changed between
// looks: a sound change waits to be taken, a broken one leaves its faults
// and nothing to take, and a look before the interval has passed does not
// read the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/ContentWatcher.hpp"
#include "game/GameRig.hpp"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Rewrites a file with a later modification time, as an editor's save does.
void rewrite(const fs::path& p, const std::string& text) {
  const auto before = fs::last_write_time(p);
  std::ofstream(p) << text;
  fs::last_write_time(p, before + std::chrono::seconds(2));
}

TEST(ContentWatcher, TakesASoundChangeAndKeepsTheFaultsOfABrokenOne) {
  const fs::path folder = fs::temp_directory_path() / ("corn-watch-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::copy(GameTest::shippedContent(), folder, fs::copy_options::recursive);
  const fs::path levels = folder / "levels.json";
  const std::string original = readAll(levels);

  Game::ContentWatcher watcher(folder.string(), 1.0);
  EXPECT_FALSE(watcher.poll(0.0)) << "nothing changed yet";

  // A sound change (the same list, saved again with a trailing space).
  rewrite(levels, original + " ");
  EXPECT_FALSE(watcher.poll(0.5)) << "within the interval the folder is not read";
  EXPECT_TRUE(watcher.poll(1.0));
  ASSERT_TRUE(watcher.hasPending());
  EXPECT_TRUE(watcher.faults().empty());
  const Game::GameContent taken = watcher.takePending();
  EXPECT_FALSE(taken.levels.empty());
  EXPECT_FALSE(watcher.hasPending());
  EXPECT_FALSE(watcher.check()) << "a change is seen once";

  // A broken change: faults, one line each as the check prints them, and
  // nothing pending, so the running content stays.
  rewrite(levels, "{ \"levels\": 7 }");
  EXPECT_TRUE(watcher.check());
  EXPECT_FALSE(watcher.hasPending());
  ASSERT_FALSE(watcher.faults().empty());
  EXPECT_NE(watcher.faults().front().find("levels.json"), std::string::npos);

  // Mended: sound again, the faults gone.
  rewrite(levels, original);
  EXPECT_TRUE(watcher.check());
  EXPECT_TRUE(watcher.hasPending());
  EXPECT_TRUE(watcher.faults().empty());
  fs::remove_all(folder);
}

}  // namespace
