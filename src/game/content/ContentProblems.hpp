// The list of faults found while reading a content folder: one line each,
// "file: json.path: what is wrong". The loader and the content check fill it;
// the game refuses to start while it holds any line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Game {

class ContentProblems {
 public:
  // `path` may be empty for a fault of the whole file.
  void add(std::string_view file, std::string_view path, std::string_view what);
  bool empty() const { return lines_.empty(); }
  size_t size() const { return lines_.size(); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace Game
