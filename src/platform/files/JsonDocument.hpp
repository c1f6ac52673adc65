// Parses the bytes of a JSON file as one whole document, for every JSON file
// the game reads but does not write (content, settings). Stricter than the
// parser alone: the parser takes a NUL byte for the end of its input, so an
// object followed by NULs (a file cut short and padded by the file system)
// would otherwise read as sound.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Platform {

// False with `error` set to one line ("not valid JSON: ...", with any of the
// file's bytes made printable) when `bytes` is not exactly one JSON value.
bool parseJsonDocument(std::string_view bytes, nlohmann::json& out, std::string& error);

}  // namespace Platform
