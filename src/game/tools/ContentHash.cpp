/*
 * Collects the whole list of files before hashing, so the order in which the file system yields
 * entries has no effect on the result.
 */
#include "game/tools/ContentHash.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace Game {

std::string hashContentFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return "";
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) {
      files.push_back(fs::relative(it->path(), folder, ec).generic_string());
    }
  }
  // An error that ends the walk leaves a partial list, which would hash as if the folder were
  // smaller, so the answer is empty instead.
  if (ec) return "";
  std::sort(files.begin(), files.end());
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const char* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      h ^= static_cast<unsigned char>(data[i]);
      h *= 1099511628211ull;
    }
  };
  std::vector<char> buffer(1 << 16);
  for (const std::string& name : files) {
    mix(name.c_str(), name.size() + 1);  // the terminator separates name from bytes
    std::ifstream in(fs::path(folder) / name, std::ios::binary);
    if (!in) return "";
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      // gcount is what this read really got: a 70000-byte file mixes 65536 bytes and then 4464,
      // not the stale rest of the buffer.
      mix(buffer.data(), static_cast<size_t>(in.gcount()));
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace Game
