/*
 * Fetches one URL query value through JavaScript. The text arrives in a malloc'd buffer, which the
 * C++ side copies and frees. A null pointer means the key is absent, while "?key=" gives an empty
 * string.
 */
#include "platform/web/PageQuery.hpp"

#include <emscripten.h>

#include <cstdlib>

namespace Platform::Web {

namespace {

// JavaScript, kept as written.
// clang-format off
EM_JS(char*, corn_query_get, (const char* key), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(key));
  if (value === null) return 0;
  var size = lengthBytesUTF8(value) + 1;
  var text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});
// clang-format on

}  // namespace

std::optional<std::string> PageQuery::get(const std::string& key) {
  char* text = corn_query_get(key.c_str());
  if (!text) return std::nullopt;
  std::string value(text);
  std::free(text);
  return value;
}

}  // namespace Platform::Web
