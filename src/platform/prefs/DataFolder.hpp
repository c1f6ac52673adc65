// Where the game keeps its files on a desktop host, worked out once by main():
//   the folder given on the command line (--data-dir, read by the command-line
//   parser, the only reader of argv), made absolute;
//   else $XDG_DATA_HOME/corn, when that variable holds an absolute path;
//   else ~/.local/share/corn ($HOME, or the user's home from the password database).
// An empty result means no folder could be found; Preferences::open then says
// so and keeps the preferences in memory. An Android host does not use this:
// it passes its app's files folder to Preferences::open.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace Platform {

// `fromCommandLine` is empty when no folder was given.
std::filesystem::path resolveDataFolder(std::string_view fromCommandLine);

// The same with an environment lookup (null for an unset variable), for tests.
std::filesystem::path resolveDataFolder(std::string_view fromCommandLine,
                                        const std::function<const char*(const char*)>& getenv);

}  // namespace Platform
