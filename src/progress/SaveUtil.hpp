// Stores a plain record (see platform/prefs/JsonRecord.hpp) as JSON text under
// a preference key: what PlayerStatistics keeps its record with, and what any
// other record of the game can use. Neither operation asks the store to write
// to disk; the host's end-of-frame save does that.
//
// Reading a damaged text. A stored text that is not JSON, not an object, or has
// a member of the wrong type or out of range still gives a record: each member
// that reads exactly (for the player record: a 32-bit integer) is kept, the
// rest take their default (0), members the record does not know are ignored,
// and nothing ends the game. Because the caller will most likely write the
// record back over that text, the text is first copied under "<key>.bad" and
// one warning line says what was wrong. A member that is merely missing (a
// record from an older build) takes its default without a word.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/JsonRecord.hpp"
#include "platform/prefs/Preferences.hpp"

namespace QUOSK::PlayerStats {

class SaveUtil {
 public:
  template <Platform::JsonRecord T>
  static void SetObjectValue(std::string_view key, const T& value) {
    Platform::Preferences::setString(key, Platform::toJsonText(value));
  }
  // An absent record is stored as the empty string.
  template <Platform::JsonRecord T>
  static void SetObjectValue(std::string_view key, const std::optional<T>& value) {
    if (value) {
      SetObjectValue(key, *value);
    } else {
      Platform::Preferences::setString(key, "");
    }
  }

  // Absent when the key is missing or holds the empty string (or something
  // that is not a string).
  template <Platform::JsonRecord T>
  static std::optional<T> GetObjectValue(std::string_view key) {
    std::string text = Platform::Preferences::getString(key, "");
    if (text.empty()) return std::nullopt;
    Platform::JsonReadReport report;
    T record = Platform::fromJsonText<T>(text, &report);
    if (report.damaged()) keepDamaged(key, text, report);
    return record;
  }

 private:
  static void keepDamaged(std::string_view key, const std::string& text,
                          const Platform::JsonReadReport& report);
};

}  // namespace QUOSK::PlayerStats
