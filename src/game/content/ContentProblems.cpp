#include "game/content/ContentProblems.hpp"

#include "platform/files/BoundedFile.hpp"

namespace Game {

void ContentProblems::add(std::string_view file, std::string_view path, std::string_view what) {
  // Keys, names and paths come from the files themselves: a line never
  // carries a raw control byte to the terminal.
  std::string line = Platform::printable(file);
  line += ": ";
  if (!path.empty()) {
    line += Platform::printable(path);
    line += ": ";
  }
  line += Platform::printable(what);
  lines_.push_back(std::move(line));
}

}  // namespace Game
