// Plain records as JSON text: what the player record and any other small
// record of the game use to live in the preference store. A record lists its
// members once, each a name and a field, in the order they are written:
//
//   struct Score {
//     int32_t best = 0;
//     std::string name;
//     static constexpr auto members() {
//       return std::tuple{Platform::JsonMember{"best", &Score::best},
//                         Platform::JsonMember{"name", &Score::name}};
//     }
//   };
//
// toJsonText(score) gives one compact JSON object with exactly those members in
// that order: {"best":12,"name":"ann"}. Fields may be integers, bool, floating
// point or std::string.
//
// Reading is forgiving, because the text comes from a file that a crash, an
// older or newer build, or a person may have changed: fromJsonText never
// throws and always returns a record. It starts from a value-initialised record
// (0 for numbers, false, empty strings) and takes each member that is present
// and fits its field exactly (an integer within the field's range, a bool for a
// bool, a number for a float, a string for a string); a member that is missing,
// of another type or out of range keeps the default, members it does not know
// are ignored, and a text that is not a JSON object gives the default record.
// A number too large for a double or a string that is not UTF-8 counts as a
// member of the wrong type, and the members after it are still read.
// The report says which of those happened, so the caller can decide whether
// something was lost and say so.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

template <class Record, class Field>
struct JsonMember {
  std::string_view name;
  Field Record::*field;
};
template <class Record, class Field>
JsonMember(std::string_view, Field Record::*) -> JsonMember<Record, Field>;

template <class T>
concept JsonRecord = requires {
  std::tuple_size<decltype(T::members())>::value;
};

struct JsonReadReport {
  enum class Outcome {
    Read,       // a JSON object; see the member lists
    NotJson,    // `error` says where the text stopped being JSON
    NotObject,  // JSON, but an array, a string, a number...
  };
  Outcome outcome = Outcome::Read;
  // NotJson: where the text stopped being JSON. Read: the values the parser
  // refused (listed in `unreadable` too), when there were any.
  std::string error;
  std::vector<std::string> missing;     // absent: left at the default
  std::vector<std::string> unreadable;  // wrong type or out of range: left at the default

  // Something in the text was not taken: a caller that overwrites the text
  // would lose it. Missing members are not counted: there was nothing to lose.
  bool damaged() const { return outcome != Outcome::Read || !unreadable.empty(); }
  // One short phrase for a log line, e.g. "not JSON (syntax error at byte 7)"
  // or "members of the wrong type or out of range: money, keys".
  std::string describe() const;
};

namespace JsonDetail {

template <class Field>
void write(nlohmann::ordered_json& out, std::string_view name, const Field& value) {
  static_assert(std::is_arithmetic_v<Field> || std::is_same_v<Field, std::string>,
                "a JSON record field is an integer, bool, floating point or std::string");
  out[std::string(name)] = value;
}

template <class Field>
bool read(const nlohmann::json& in, Field& field) {
  if constexpr (std::is_same_v<Field, bool>) {
    if (!in.is_boolean()) return false;
    field = in.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<Field>) {
    if (in.is_number_unsigned()) {
      auto v = in.get<uint64_t>();
      if (!std::in_range<Field>(v)) return false;
      field = static_cast<Field>(v);
      return true;
    }
    if (in.is_number_integer()) {
      auto v = in.get<int64_t>();
      if (!std::in_range<Field>(v)) return false;
      field = static_cast<Field>(v);
      return true;
    }
    return false;
  } else if constexpr (std::is_floating_point_v<Field>) {
    if (!in.is_number()) return false;
    double v = in.get<double>();
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<Field>::max()))
      return false;
    field = static_cast<Field>(v);
    return true;
  } else {
    static_assert(std::is_same_v<Field, std::string>,
                  "a JSON record field is an integer, bool, floating point or std::string");
    if (!in.is_string()) return false;
    field = in.get<std::string>();
    return true;
  }
}

// Parses `text` as a JSON object; on failure fills the report and returns a
// discarded value.
nlohmann::json parseObject(std::string_view text, JsonReadReport& report);

}  // namespace JsonDetail

template <JsonRecord T>
std::string toJsonText(const T& record) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  std::apply([&](const auto&... m) { (JsonDetail::write(out, m.name, record.*(m.field)), ...); },
             T::members());
  // A string that is not UTF-8 is written with replacement characters rather
  // than throwing: a save must never end the game.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

template <JsonRecord T>
T fromJsonText(std::string_view text, JsonReadReport* report = nullptr) {
  JsonReadReport local;
  JsonReadReport& r = report ? *report : local;
  r = JsonReadReport{};
  T record{};
  nlohmann::json in = JsonDetail::parseObject(text, r);
  if (r.outcome != JsonReadReport::Outcome::Read) return record;
  std::apply(
      [&](const auto&... m) {
        auto one = [&](const auto& member) {
          auto it = in.find(member.name);
          if (it == in.end()) {
            r.missing.emplace_back(member.name);
          } else if (!JsonDetail::read(*it, record.*(member.field))) {
            r.unreadable.emplace_back(member.name);
          }
        };
        (one(m), ...);
      },
      T::members());
  return record;
}

}  // namespace Platform
