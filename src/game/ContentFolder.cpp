/*
 * Tries the possible content folders in order; only the one beside the executable is tested, by
 * looking for levels.json, and the others are returned unchecked.
 */
#include "game/ContentFolder.hpp"

#include <filesystem>
#include <system_error>

namespace Game {

std::string findContentFolder(const std::string& given, const std::string& builtIn) {
  if (!given.empty()) return given;
  std::error_code ec;
  // A failed read only skips this candidate.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside = exe.parent_path() / "content";
    if (std::filesystem::is_regular_file(beside / "levels.json", ec)) return beside.string();
  }
  return builtIn.empty() ? std::string("content") : builtIn;
}

}  // namespace Game
