// Uri: the parts of an absolute URI that the game and its SDKs read (scheme,
// host, query), for app links handed over by the operating system and for the
// analytics collector's address. Outside text, so a well-kept parser reads it;
// anything that is not a valid absolute URI (no scheme, a space, a stray
// character) is refused as a whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct Uri {
  std::string scheme;  // as written; compare with lowerScheme()
  std::string host;    // empty for URIs without an authority (mailto:...)
  std::string query;   // the text after "?", without it; empty when none

  std::string lowerScheme() const;

  static std::optional<Uri> parseAbsolute(std::string_view text);
};

}  // namespace Platform
