#include "game/content/ContentProblems.hpp"

namespace Game {

void ContentProblems::add(std::string_view file, std::string_view path, std::string_view what) {
  std::string line(file);
  line += ": ";
  if (!path.empty()) {
    line += path;
    line += ": ";
  }
  line += what;
  lines_.push_back(std::move(line));
}

}  // namespace Game
