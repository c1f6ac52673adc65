// Where the game keeps its files on a desktop host, read once by main():
//   --data-dir DIR or --data-dir=DIR on the command line (the last one wins);
//   else $XDG_DATA_HOME/corn, when that variable holds an absolute path;
//   else ~/.local/share/corn ($HOME, or the user's home from the password database).
// An empty result means no folder could be found; Preferences::open then says
// so and keeps the preferences in memory. An Android host does not use this:
// it passes its app's files folder to Preferences::open.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

namespace Platform {

std::filesystem::path resolveDataFolder(int argc, char** argv);

// The same from the arguments after the program name and an environment
// lookup (null for an unset variable), for tests.
std::filesystem::path resolveDataFolder(std::span<const std::string_view> args,
                                        const std::function<const char*(const char*)>& getenv);

}  // namespace Platform
