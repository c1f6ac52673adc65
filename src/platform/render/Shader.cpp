/*
 * Interns property names in one process-wide table: an id is the name's index in a deque, and a
 * hash map leads from the name back to it.
 */
#include "platform/render/Shader.hpp"

#include <deque>
#include <functional>
#include <unordered_map>

namespace Platform {

namespace {

struct NameHash {
  using is_transparent = void;
  // Together with std::equal_to<>, the transparent hash lets find() take a string_view without
  // building a std::string.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Registry {
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  std::deque<std::string> names;  // stable addresses for propertyName
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

int Shader::propertyToId(std::string_view name) {
  Registry& r = registry();
  auto it = r.ids.find(name);
  if (it != r.ids.end()) return it->second;
  int id = static_cast<int>(r.names.size());
  r.names.emplace_back(name);
  r.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::propertyName(int id) {
  // Static because the function returns a reference to it.
  static const std::string none;
  Registry& r = registry();
  if (id < 0 || static_cast<size_t>(id) >= r.names.size()) return none;
  return r.names[static_cast<size_t>(id)];
}

}  // namespace Platform
