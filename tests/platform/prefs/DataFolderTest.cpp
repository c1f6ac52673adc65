#include "platform/prefs/DataFolder.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Log.hpp"

namespace {

struct FolderCase {
  std::vector<std::string_view> args;
  std::map<std::string, std::string> env;
  std::filesystem::path expected;
  size_t errors;
};

TEST(DataFolder, CommandLineThenXdgThenHome) {
  std::filesystem::path cwd = std::filesystem::current_path();
  const FolderCase cases[] = {
      {{"--data-dir", "/d"}, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/d", 0},
      {{"--data-dir=/e"}, {{"HOME", "/h"}}, "/e", 0},
      {{"--data-dir", "/a", "--content", "c", "--data-dir", "/b"}, {}, "/b", 0},
      {{"--data-dir", "rel"}, {}, cwd / "rel", 0},
      {{"--data-dirx=/no"}, {{"XDG_DATA_HOME", "/x"}}, "/x/corn", 0},
      {{}, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/corn", 0},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {{}, {{"XDG_DATA_HOME", "x"}, {"HOME", "/h"}}, "/h/.local/share/corn", 0},
      {{}, {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/corn", 0},
      {{"--data-dir"}, {{"HOME", "/h"}}, "/h/.local/share/corn", 1},
      {{"--data-dir="}, {{"HOME", "/h"}}, "/h/.local/share/corn", 1},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.expected.string());
    Platform::Log::Capture log;
    auto env = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(Platform::resolveDataFolder(c.args, env), c.expected);
    EXPECT_EQ(log.entries().size(), c.errors);
  }
}

}  // namespace
