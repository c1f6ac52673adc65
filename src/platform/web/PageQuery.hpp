// The page's URL query (?key=value&...), as the browser decoded it: the web
// build's command line (autoplay, fixed frame time, seed, app links, the
// analytics collector).
#pragma once

#include <optional>
#include <string>

namespace Platform::Web {

class PageQuery {
 public:
  // The value of `key`, or nothing when the query does not have it.
  static std::optional<std::string> get(const std::string& key);
  static bool has(const std::string& key) { return get(key).has_value(); }
};

}  // namespace Platform::Web
