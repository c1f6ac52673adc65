#include "platform/files/JsonDocument.hpp"

#include "platform/files/BoundedFile.hpp"

namespace Platform {

bool parseJsonDocument(std::string_view bytes, nlohmann::json& out, std::string& error) {
  out = nlohmann::json();
  // JSON holds no raw NUL anywhere, not even inside a string.
  if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    error = "not valid JSON: a NUL byte at byte " + std::to_string(nul);
    return false;
  }
  out = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!out.is_discarded()) return true;
  // Parse again for the position of the fault; the exception stays here.
  error = "not valid JSON";
  try {
    nlohmann::json ignored = nlohmann::json::parse(bytes.begin(), bytes.end());
    (void)ignored;
  } catch (const nlohmann::json::exception& e) {
    // A syntax fault is a parse_error; a number too large for a double
    // ("1e999") is an out_of_range, which must not end the game either.
    error = std::string("not valid JSON: ") + printable(e.what());
  }
  out = nlohmann::json();
  return false;
}

}  // namespace Platform
