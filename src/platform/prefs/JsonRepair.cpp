#include "platform/prefs/JsonRepair.hpp"

#include <optional>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {

using json = nlohmann::json;

// Accepts every value and remembers, when the parser stops, where it stopped
// and whether a value (not a key) was being read there.
class Finder : public nlohmann::json_sax<json> {
 public:
  struct Stop {
    std::size_t position;
    std::string token;
    int id;
    std::string what;
    bool atValue;
  };

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override {
    objects_.push_back(true);
    expectKey_ = true;
    return true;
  }
  bool key(string_t&) override {
    expectKey_ = false;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    objects_.push_back(false);
    expectKey_ = false;
    return true;
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) override {
    bool inObject = !objects_.empty() && objects_.back();
    stop_ = Stop{position, token, e.id, e.what(), !(inObject && expectKey_)};
    return false;
  }

  const std::optional<Stop>& stop() const { return stop_; }

 private:
  bool value() {
    expectKey_ = !objects_.empty() && objects_.back();
    return true;
  }
  bool close() {
    if (!objects_.empty()) objects_.pop_back();
    return value();
  }

  std::vector<bool> objects_;
  bool expectKey_ = false;
  std::optional<Stop> stop_;
};

// The end (one past the closing quote) of the string starting at `start`, or
// npos when it never closes.
std::size_t stringEnd(const std::string& text, std::size_t start) {
  for (std::size_t i = start + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return std::string::npos;
}

}  // namespace

std::string PatchedJson::describe() const {
  std::string out;
  for (const JsonPatch& p : patches) {
    if (!out.empty()) out += ", ";
    out += p.cause + " at byte " + std::to_string(p.at);
  }
  return out;
}

PatchedJson patchUnreadableValues(std::string_view original, std::size_t maxPatches,
                                  bool patchKeys) {
  PatchedJson out{std::string(original), {}};
  // Offsets shift as tokens are replaced; `shift` maps back to the original.
  long shift = 0;
  while (out.patches.size() < maxPatches) {
    Finder finder;
    json::sax_parse(out.text.begin(), out.text.end(), &finder);
    const auto& stop = finder.stop();
    if (!stop || (!stop->atValue && !patchKeys) || stop->token.size() > stop->position ||
        stop->position > out.text.size()) {
      break;
    }
    std::size_t start = stop->position - stop->token.size();
    // The token text must be found where the parser says it was; a token the
    // parser shows escaped (control characters) is not patched.
    if (out.text.compare(start, stop->token.size(), stop->token) != 0) break;
    std::size_t end;
    std::string cause;
    std::string replacement = "null";
    if (!stop->atValue) {
      // A key: only one that is not UTF-8 is patched, to a key the reader
      // skips with its member.
      if (stop->id != 101 || stop->token.empty() || stop->token[0] != '"' ||
          stop->what.find("ill-formed UTF-8") == std::string::npos) {
        break;
      }
      end = stringEnd(out.text, start);
      if (end == std::string::npos) break;
      cause = "a key that is not UTF-8";
      replacement = "\"\\u0000\"";
    } else if (stop->id == 406) {
      end = stop->position;
      cause = "a number too large for a double";
    } else if (stop->id == 101 && !stop->token.empty() && stop->token[0] == '"' &&
               (stop->what.find("ill-formed UTF-8") != std::string::npos ||
                stop->what.find("surrogate") != std::string::npos)) {
      end = stringEnd(out.text, start);
      if (end == std::string::npos) break;
      cause = stop->what.find("surrogate") != std::string::npos
                  ? "a string with a lone surrogate escape"
                  : "a string that is not UTF-8";
    } else {
      break;
    }
    out.patches.push_back({static_cast<std::size_t>(static_cast<long>(start) - shift), cause});
    out.text.replace(start, end - start, replacement);
    shift += static_cast<long>(replacement.size()) - static_cast<long>(end - start);
  }
  return out;
}

}  // namespace Platform
