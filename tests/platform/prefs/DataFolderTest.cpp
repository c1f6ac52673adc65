/*
 * Runs resolveDataFolder over a table of rows, each giving a command-line value and its own small
 * environment through a callback.
 */
#include "platform/prefs/DataFolder.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct FolderCase {
  std::string_view fromCommandLine;
  std::map<std::string, std::string> env;
  std::filesystem::path expected;
};

TEST(DataFolder, CommandLineThenXdgThenHome) {
  // A relative command-line folder is expected under the current directory, so "rel" becomes cwd /
  // "rel".
  std::filesystem::path cwd = std::filesystem::current_path();
  const FolderCase cases[] = {
      {"/d", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/d"},
      {"rel", {}, cwd / "rel"},
      {"", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/corn"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {"", {{"XDG_DATA_HOME", "x"}, {"HOME", "/h"}}, "/h/.local/share/corn"},
      {"", {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/corn"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.expected.string());
    // An unset variable gives nullptr, as getenv does, which keeps it distinct from the empty
    // XDG_DATA_HOME in the last row.
    auto env = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(Platform::resolveDataFolder(c.fromCommandLine, env), c.expected);
  }
}

}  // namespace
