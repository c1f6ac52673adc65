// Reads one JSON object of a content file member by member, checking types
// and ranges, and reports every fault to ContentProblems as one line naming
// the file, the JSON path and what is wrong. A member that is missing takes
// the fallback the caller gives (the authored default); a member that is
// present but wrong is reported and also takes the fallback, so one read
// finds every fault of a file at once. Members nobody asked for are reported
// when the reader ends, which catches typos in keys; members whose key
// starts with '_' ("_about") are notes for authors and are never reported.
//
// Used by the content loader only; the game's components never see JSON.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/ContentProblems.hpp"
#include "platform/Curve.hpp"
#include "platform/EnumNames.hpp"
#include "platform/Math.hpp"

namespace Game {

class ContentReader {
 public:
  // `value` must outlive the reader. A value that is not an object is
  // reported at once and every read gives its fallback.
  ContentReader(const nlohmann::json& value, std::string file, std::string path,
                ContentProblems& problems);
  ~ContentReader();
  ContentReader(const ContentReader&) = delete;
  ContentReader& operator=(const ContentReader&) = delete;

  bool has(std::string_view key) const;
  const std::string& file() const { return file_; }
  // The JSON path of a member, "cobs.starter.appearTime".
  std::string pathOf(std::string_view key) const;
  // Reports a fault at a member (or at this object for an empty key).
  void fault(std::string_view key, std::string_view what) const;

  float number(std::string_view key, float fallback, float min = -std::numeric_limits<float>::max(),
               float max = std::numeric_limits<float>::max());
  // A number that must be greater than 0 (a duration or size something is
  // divided by).
  float positive(std::string_view key, float fallback);
  int integer(std::string_view key, int fallback, int min = std::numeric_limits<int>::min(),
              int max = std::numeric_limits<int>::max());
  bool boolean(std::string_view key, bool fallback);
  std::string string(std::string_view key, std::string fallback = {});
  // A string that must be present and not empty.
  std::string requiredString(std::string_view key);
  // One of `choices`; the fallback when absent or unknown.
  std::string choice(std::string_view key, std::string fallback,
                     const std::vector<std::string_view>& choices);
  // A value of a named enum, written by its name (Platform/EnumNames.hpp);
  // the fallback when absent or unknown, and an unknown name is reported
  // with every name the enum has.
  template <Platform::NamedEnum E>
  E enumeration(std::string_view key, E fallback) {
    return optionalEnumeration<E>(key).value_or(fallback);
  }
  // The same, nothing when absent or unknown.
  template <Platform::NamedEnum E>
  std::optional<E> optionalEnumeration(std::string_view key) {
    const std::optional<std::string> name = text(key);
    if (!name) return std::nullopt;
    if (std::optional<E> value = Platform::enumFromName<E>(*name)) return value;
    std::vector<std::string_view> names;
    for (const Platform::EnumName<E>& e : Platform::namesOf<E>()) names.push_back(e.name);
    unknownName(key, *name, names);
    return std::nullopt;
  }
  Platform::Vector2 vector2(std::string_view key, Platform::Vector2 fallback);
  Platform::Vector3 vector3(std::string_view key, Platform::Vector3 fallback);
  // "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] in 0..1.
  Platform::Color color(std::string_view key, Platform::Color fallback);
  // [[time, value], ...] or [[time, value, inTangent, outTangent], ...].
  Platform::AnimationCurve curve(std::string_view key, Platform::AnimationCurve fallback);
  // {"colors": [[time, colour], ...], "alphas": [[time, alpha], ...]}.
  Platform::Gradient gradient(std::string_view key, Platform::Gradient fallback);
  std::vector<std::string> strings(std::string_view key);
  std::vector<int64_t> integers(std::string_view key, int64_t min = 0);

  // Calls `read` with a reader on the member object; false when absent (or
  // reported as not an object).
  bool object(std::string_view key, const std::function<void(ContentReader&)>& read);
  // Every element of an array of objects, with its index.
  void forEach(std::string_view key, const std::function<void(ContentReader&, size_t)>& read);
  // Every member of an object of named objects, in key order.
  void forEachNamed(std::string_view key,
                    const std::function<void(ContentReader&, const std::string&)>& read);

 private:
  const nlohmann::json* member(std::string_view key);
  // A member that is a string; nothing when absent or (reported) not a string.
  std::optional<std::string> text(std::string_view key);
  void unknownName(std::string_view key, const std::string& name,
                   const std::vector<std::string_view>& names) const;
  std::optional<Platform::Color> parseColor(const nlohmann::json& v) const;

  const nlohmann::json& value_;
  std::string file_;
  std::string path_;
  ContentProblems& problems_;
  bool isObject_;
  std::set<std::string, std::less<>> seen_;
};

}  // namespace Game
