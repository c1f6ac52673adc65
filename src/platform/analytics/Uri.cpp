/*
 * Parses a whole string as one URI with uriparser and copies out the scheme, host and query, so
 * the result keeps no pointer into the input or the parser's memory.
 */
#include "platform/analytics/Uri.hpp"

#include <uriparser/Uri.h>

#include <cctype>

namespace Platform {

namespace {

std::string text(const UriTextRangeA& range) {
  if (!range.first || !range.afterLast) return {};
  return std::string(range.first, range.afterLast);
}

}  // namespace

std::string Uri::lowerScheme() const {
  std::string out = scheme;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<Uri> Uri::parseAbsolute(std::string_view input) {
  if (input.empty()) return std::nullopt;
  UriUriA uri;
  const char* errorPos = nullptr;
  if (uriParseSingleUriExA(&uri, input.data(), input.data() + input.size(), &errorPos) !=
      URI_SUCCESS) {
    return std::nullopt;
  }
  std::optional<Uri> out;
  // A relative reference such as "a/b" also parses, but has no scheme range and so yields nothing.
  if (uri.scheme.first) {
    out = Uri{text(uri.scheme), text(uri.hostText), text(uri.query)};
  }
  uriFreeUriMembersA(&uri);
  return out;
}

}  // namespace Platform
