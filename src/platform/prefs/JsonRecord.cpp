#include "platform/prefs/JsonRecord.hpp"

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
  if (!unreadable.empty())
    return "members of the wrong type or out of range: " + joined(unreadable);
  if (!missing.empty()) return "missing members: " + joined(missing);
  return "read in full";
}

namespace JsonDetail {

nlohmann::json parseObject(std::string_view text, JsonReadReport& report) {
  nlohmann::json in;
  try {
    in = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    report.outcome = JsonReadReport::Outcome::NotJson;
    report.error = "syntax error at byte " + std::to_string(e.byte);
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
