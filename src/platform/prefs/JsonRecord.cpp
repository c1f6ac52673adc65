#include "platform/prefs/JsonRecord.hpp"

#include "platform/prefs/JsonRepair.hpp"

namespace Platform {

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

}  // namespace

std::string JsonReadReport::describe() const {
  switch (outcome) {
    case Outcome::NotJson:
      return "not JSON (" + error + ")";
    case Outcome::NotObject:
      return "not a JSON object";
    case Outcome::Read:
      break;
  }
  if (!unreadable.empty()) {
    std::string out = "members of the wrong type or out of range: " + joined(unreadable);
    return error.empty() ? out : out + " (" + error + ")";
  }
  if (!missing.empty()) return "missing members: " + joined(missing);
  return "read in full";
}

namespace JsonDetail {

nlohmann::json parseObject(std::string_view original, JsonReadReport& report) {
  // A value the parser refuses (a number too large for a double, a string
  // that is not UTF-8) becomes null, so that the members after it are read.
  PatchedJson patched = patchUnreadableValues(original);
  const std::string& text = patched.text;
  report.error = patched.describe();
  nlohmann::json in;
  try {
    in = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    report.outcome = JsonReadReport::Outcome::NotJson;
    // e.byte is in the patched text; the message names the original's byte.
    long shift = static_cast<long>(text.size()) - static_cast<long>(original.size());
    report.error = "syntax error at byte " + std::to_string(static_cast<long>(e.byte) - shift);
    return nlohmann::json(nlohmann::json::value_t::discarded);
  } catch (const nlohmann::json::exception&) {
    // A number too large for a double, the one other way the parser refuses.
    report.outcome = JsonReadReport::Outcome::NotJson;
    report.error = "a number out of range";
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  if (!in.is_object()) {
    report.outcome = JsonReadReport::Outcome::NotObject;
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  return in;
}

}  // namespace JsonDetail

}  // namespace Platform
